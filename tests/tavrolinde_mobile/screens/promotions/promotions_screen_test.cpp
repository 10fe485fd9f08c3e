// The promotions screen driven through its keys: who may see it, the status filter, each status's actions,
// the card texts, pause and end with their refusals.
#include "tests/tavrolinde_mobile/screens/promotions/promotions_test_support.h"

#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::promotions_test {
namespace {

// Checks the page from both ends: the widgets found by key and the requests the loopback server
// recorded. Tests set routes before the step that triggers a load, and setting a route again
// changes what the next load gets, which is how a filter change or a resume is played out. Since
// answers arrive later, results are mostly polled for before they are read. The language test also
// changes the application's locale, which outlives a rig and has to be put back.
TEST(PromotionsScreenAccess, CashiersSeeOnlyTheAccessMessageAdminsThePage) {
  PromotionsRig cashier(RigOptions{QStringLiteral("cashier")});
  cashier.openPromotions();
  // Leaves time for a wrongly sent request to reach the server; without it the zero count below
  // could pass simply by being read too early.
  cashier.settle(100);
  auto *denied = cashier.visible<EmptyState>(QStringLiteral("promotions-no-access"));
  ASSERT_TRUE(denied);
  EXPECT_EQ(denied->setup().title, QStringLiteral("You do not have access to promotions"));
  EXPECT_FALSE(cashier.shows(QStringLiteral("promotions-create-fab")));
  // The role is checked before loading: a cashier's page doesn't fetch the promotions and then
  // hide them.
  EXPECT_EQ(cashier.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/promotions")), 0);

  PromotionsRig admin(RigOptions{QStringLiteral("admin")});
  admin.openPromotions();
  admin.waitPromotions();
  EXPECT_TRUE(admin.shows(QStringLiteral("promotions-create-fab")));
  auto *empty = admin.visible<EmptyState>(QStringLiteral("promotions-empty"));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No promotions yet"));
}

// A language switched while the promotions page (cards taller than the window on a chosen filter, a failed
// load, a cashier's refusal) or the promotion form (new, filled in, or a promotion being edited) is open: no
// English text is left where it has a Bengali one, the filter, the place scrolled to and what was typed and
// chosen stay, and nothing is asked of the server again.
TEST(PromotionsScreenLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The locale belongs to the whole process, so it is saved before the first switch and restored
  // by the destructor, whichever way the test is left. Otherwise later tests could start in the
  // wrong language.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The route gives this same list whatever status is asked for, so all ten are paused to agree
  // with the paused filter. Odd entries are product promotions at a fixed Tk 50.00 (5000
  // hundredths); entry 1 is the one edited below, and its product is what gives the form a clear
  // button to wait for.
  Json many = Json::array();
  for (int i = 0; i < 10; ++i) {
    const std::string id = "p" + std::to_string(i);
    many.push_back(i % 2 ? promotionJson(id.c_str(), "Eid sale", "paused", "product", "prd_1", "fixed", 5000, "brn_1", "Napa 500")
                         : promotionJson(id.c_str(), "Winter offer", "paused"));
  }
  // Picks what is opened: the page itself, an empty form that the test fills in, or a form on an
  // existing promotion.
  enum class Form { none, fresh, edited };
  // The key in shown marks the state as reached and must still be there after the switch.
  // Scrolling is set for the cards alone, the one case with a filter and a scroll position to
  // keep.
  const struct {
    const char *page;
    const char *role;
    LoopbackHttpResponse answer;
    const char *shown;
    bool scrolls;
    Form form;
  } cases[] = {{"cards", "owner", okData(Json{{"promotions", many}}), "promotions-card-p0", true, Form::none},
               {"a failed load", "owner", refusedWith(500, "internal"), "promotions-error", false, Form::none},
               {"a cashier", "cashier", okData(Json{{"promotions", many}}), "promotions-no-access", false, Form::none},
               {"a new promotion", "owner", okData(Json{{"promotions", many}}), "promo-form-submit", false, Form::fresh},
               {"an edited promotion", "owner", okData(Json{{"promotions", many}}), "promotions-form-product-clear", false, Form::edited}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Brings a rig to the case's state in one language and returns its texts. Both reference rigs
    // and the rig that is switched go through here, so their pages differ in nothing but language.
    const auto opened = [&](PromotionsRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), c.answer);
      if (c.form == Form::fresh) {
        rig.openForm(std::nullopt, bengali);
        rig.type(QStringLiteral("promo-form-name"), QStringLiteral("Winter"));
        rig.click(QStringLiteral("promotions-form-scope-category"));
        rig.click(QStringLiteral("promotions-form-discount-fixed"));
        rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("50"));
      } else if (c.form == Form::edited) {
        rig.openForm(promotionOf(many[1]), bengali);
      } else {
        rig.openPromotions({900, 600}, bengali);
        rig.waitPromotions();
        // The same path opens the page a cashier is refused, so the chip is tapped only if it is
        // there.
        if (rig.shows(QStringLiteral("promotions-filter-paused"))) rig.click(QStringLiteral("promotions-filter-paused"));
      }
      // EXPECT and not ASSERT: gtest's ASSERT returns without a value, which doesn't compile in a
      // lambda that returns a set.
      EXPECT_TRUE(rig.settleStepping([&] { return rig.shows(QString::fromLatin1(c.shown)); }));
      rig.settle(60);
      // Joins the widgets' own texts with those painted directly, such as the card lines, as a set
      // union; text left in English in either kind is then noticed.
      return test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    };
    // Two rigs give the texts of a page opened in English and of one opened in Bengali; the third
    // is opened in English and switched while open. With both references, a text that reads the
    // same in either language, such as the product name Napa 500, can be told from one that was
    // left untranslated.
    PromotionsRig english(RigOptions{QString::fromLatin1(c.role)});
    const QSet<QString> englishTexts = opened(english, false);
    PromotionsRig bengali(RigOptions{QString::fromLatin1(c.role)});
    const QSet<QString> bengaliTexts = opened(bengali, true);
    PromotionsRig rig(RigOptions{QString::fromLatin1(c.role)});
    opened(rig, false);
    int scrolled = 0;
    if (c.scrolls) {
      QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("promotions-body"))->verticalScrollBar();
      // Halfway down, so that a jump to the top and a jump to the end would both be noticed.
      bar->setValue(bar->maximum() / 2);
      scrolled = bar->value();
      // If the cards fitted the window, the maximum and this value would be 0, and the comparison
      // after the switch would pass without proving anything.
      EXPECT_GT(scrolled, 0) << "the cards are taller than the window";
    }
    // Counts requests of any method and path, so a reload of something other than the promotions
    // would be caught too.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window()) + test::paintedTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check above: the English page compared as if it were the switched one must
    // report leftovers. If it didn't, an empty result there would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(rig.shows(QString::fromLatin1(c.shown)));
    // Typed text and chosen chips exist only in the widgets until submit, so a switch that rebuilt
    // the form from its starting values would lose them.
    if (c.form == Form::fresh) {
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("promo-form-name"))->text(), QStringLiteral("Winter"));
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("promo-form-discount"))->text(), QStringLiteral("50"));
      EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("promotions-form-scope-category"))->isSelectedChip());
      EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("promotions-form-discount-fixed"))->isSelectedChip());
    }
    if (c.scrolls) {
      EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("promotions-filter-paused"))->isSelectedChip());
      EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("promotions-body"))->verticalScrollBar()->value(), scrolled);
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case opens its first rig in English, while RestoreLocale acts only at the end of
    // the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(PromotionsScreenCards, TextsOfDiscountScopeAndBranch) {
  // Both kinds are stored in hundredths: 5000 is Tk 50.00 and 1250 is 12.5%. A percent shows at
  // most one decimal and drops a zero one, so 1000 gives 10%. 1225 is 12.25%, exactly halfway, and
  // must round up to 12.3; printf-style formatting, which commonly rounds such ties to even, would
  // give 12.2.
  const struct {
    const char *type;
    qint64 value;
    const char *label;
  } discounts[] = {{"fixed", 5000, "Tk 50.00 off/unit"}, {"percent", 1250, "12.5% off"}, {"percent", 1000, "10% off"},
                   {"percent", 1225, "12.3% off"},       {"percent", 1500, "15% off"}};
  for (const auto &c : discounts) {
    const PromotionAdmin promotion = promotionOf(promotionJson("p", "P", "active", "all", nullptr, c.type, c.value));
    EXPECT_EQ(promotionDiscountLabel(promotion, false), QString::fromUtf8(c.label)) << c.value;
  }
  // The same category scope is worded by the shop's vertical: Brand for gadget, Category for
  // virarozi.
  EXPECT_EQ(promotionScopeLabel(promotionOf(promotionJson("p", "P", "active", "category", "Samsung")), BusinessVertical::gadget, false),
            QStringLiteral("Brand: Samsung"));
  EXPECT_EQ(promotionScopeLabel(promotionOf(promotionJson("p", "P", "active", "category", "Antibiotic")), BusinessVertical::virarozi, false),
            QStringLiteral("Category: Antibiotic"));
  // A product promotion without a product name shows a dash, not an empty label.
  EXPECT_EQ(promotionScopeLabel(promotionOf(promotionJson("p", "P", "active", "product")), BusinessVertical::virarozi, false),
            QStringLiteral("Product: —"));
  // The percent of 1 and the null branch merely fill the places before the product name and don't
  // affect the label.
  EXPECT_EQ(promotionScopeLabel(promotionOf(promotionJson("p", "P", "active", "product", "prd_1", "percent", 1, nullptr, "Napa")),
                                BusinessVertical::virarozi, false),
            QStringLiteral("Product: Napa"));

  PromotionsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   okData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "Dhanmondi"}}})}}));
  // Three branch cases: an id the branch list knows, one it doesn't, and none at all. They show as
  // the name, the raw id and All branches.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"),
                   okData(Json{{"promotions", Json::array({promotionJson("p1", "Known", "active", "all", nullptr, "percent", 1000, "brn_1"),
                                                           promotionJson("p2", "Unknown", "active", "all", nullptr, "percent", 1000, "brn_gone"),
                                                           promotionJson("p3", "Everywhere", "active")})}}));
  rig.openPromotions();
  rig.waitPromotions();
  const auto branchOf = [&](const char *id) {
    // Widgets given up with deleteLater live until this event is delivered. Flushing it first
    // keeps the lookup from finding a replaced card's line under the same key.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *line = rig.visible<PaintedTextBlock>(QStringLiteral("promotions-branch-") + QLatin1String(id));
    // An empty string while the line is missing lets the wait below go on polling instead of
    // reading through a null pointer.
    return line ? line->lineText(0) : QString();
  };
  // Branch names come in an answer of their own, which may arrive after the cards. Waiting for
  // p1's name first means that p2's raw id is read once the names are known, not while they are
  // still loading.
  ASSERT_TRUE(rig.settleUntil([&] { return branchOf("p1") == QStringLiteral("Dhanmondi"); }));
  EXPECT_EQ(branchOf("p2"), QStringLiteral("brn_gone"));
  EXPECT_EQ(branchOf("p3"), QStringLiteral("All branches"));
}

// A promotion's days are Dhaka days, whatever zone the machine keeps: one that starts at midnight in Dhaka
// (18:00 UTC the day before) and ends the last second of a Dhaka day shows those two days.
TEST(PromotionsScreenCards, TheValidityShowsTheDhakaDays) {
  PromotionsRig rig;
  Json promotion = promotionJson("p1", "Winter", "active");
  // Dhaka is UTC+6, so the two ends catch opposite mistakes. Read in UTC, the start would fall on
  // 28 Dec; read in a zone further east, such as UTC+7, the end would fall on 29 Jan.
  promotion["starts_at"] = 1'798'480'800'000;  // 29 Dec 2026 00:00 in Dhaka
  promotion["ends_at"] = 1'801'159'199'000;    // 28 Jan 2027 23:59:59 in Dhaka
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), okData(Json{{"promotions", Json::array({promotion})}}));
  rig.openPromotions();
  rig.waitPromotions();
  auto *dates = qobject_cast<PaintedTextBlock *>(rig.visible(QStringLiteral("promotions-dates-p1")));
  ASSERT_TRUE(dates);
  EXPECT_EQ(dates->lineText(0), QStringLiteral("29 Dec 2026 – 28 Jan 2027"));
}

// A card ends just below its actions: their words once stood in a full-height button band, leaving empty card
// above and below them. Each status's card, in both languages, with a name long enough to wrap.
TEST(PromotionsScreenCards, ACardIsAsTallAsWhatItShows) {
  for (const bool bn : {false, true}) {
    PromotionsRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"),
                     okData(Json{{"promotions", Json::array({promotionJson("p1", "শীতের সর্দি-কাশির ওষুধে ১২.৫% ছাড় — ধানমন্ডি শাখার সব কাউন্টারে প্রতি পাতায়",
                                                                           "active", "category", "Cough & cold"),
                                                             promotionJson("p2", "Napa 500", "paused"), promotionJson("p3", "Eid", "ended")})}}));
    // The window is narrow so that p1's long name has to wrap, which makes the card's height
    // depend on its width.
    rig.openPromotions({520, 900}, bn);
    rig.waitPromotions();
    for (const QString &id : {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}) {
      auto *card = rig.visible(QStringLiteral("promotions-card-") + id);
      ASSERT_TRUE(card) << id.toStdString();
      auto *dates = rig.visible(QStringLiteral("promotions-dates-") + id);
      // The key follows the status: p1 is active and offers pause, while the paused p2 and the
      // ended p3 offer resume.
      auto *action = rig.visible<QAbstractButton>((id == QStringLiteral("p1") ? QStringLiteral("promo-pause-") : QStringLiteral("promo-resume-")) + id);
      ASSERT_TRUE(dates && action) << id.toStdString();
      const QFontMetrics metrics(action->font());
      // The button is its words and a little air, right under the dates, and the card ends at its margin.
      EXPECT_LE(action->height(), metrics.height() + 16) << id.toStdString();
      // geometry() is relative to the parent widget, so these differences are true distances only
      // while the dates and the button sit directly in the card.
      EXPECT_LE(action->geometry().top() - dates->geometry().bottom(), 8) << id.toStdString();
      // A button placed higher than the dates would give a negative gap and pass the check above,
      // so this one sets the lower limit.
      EXPECT_GE(action->geometry().bottom(), dates->geometry().bottom()) << id.toStdString();
      EXPECT_LE(card->height() - action->geometry().bottom(), 12) << id.toStdString();
      // Nothing is cut: the card is at least what its layout asks at its width.
      EXPECT_GE(card->height(), card->heightForWidth(card->width())) << id.toStdString();
      // The width is checked separately, since a card of the right height could still squeeze the
      // button's words.
      EXPECT_GE(action->width(), action->sizeHint().width()) << id.toStdString();
    }
  }
}

TEST(PromotionsScreenStatus, FiltersActionsAndResume) {
  PromotionsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"),
                   okData(Json{{"promotions", Json::array({promotionJson("p_on", "On", "active"), promotionJson("p_off", "Off", "paused")})}}));
  rig.openPromotions();
  rig.waitPromotions();
  EXPECT_EQ(rig.cardIds(), (QStringList{"p_on", "p_off"}));
  // An active promotion offers pause and a paused one resume, never both; edit and end are there
  // for either status.
  for (const char *key : {"promo-pause-p_on", "promo-edit-p_on", "promo-end-p_on", "promo-resume-p_off", "promo-edit-p_off", "promo-end-p_off"}) {
    EXPECT_TRUE(rig.shows(QString::fromLatin1(key))) << key;
  }
  EXPECT_FALSE(rig.shows(QStringLiteral("promo-resume-p_on")));
  EXPECT_FALSE(rig.shows(QStringLiteral("promo-pause-p_off")));

  // Set before the press, because the filter loads the list again and has to find the new answer
  // waiting.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"),
                   okData(Json{{"promotions", Json::array({promotionJson("p_end", "Gone", "ended")})}}));
  rig.press(QStringLiteral("promotions-filter-ended"));
  // The reload may not have begun when the press returns: wait for the ended list itself.
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("promo-resume-p_end")); }));
  // The filter is applied by the server: the chosen status travels in the query, and the page
  // doesn't pick from the cards it already holds.
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/promotions")).last().query.queryItemValue(QStringLiteral("status")), QStringLiteral("ended"));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("promotions-filter-ended"))->isSelectedChip());
  EXPECT_TRUE(rig.shows(QStringLiteral("promo-resume-p_end")));
  // An ended promotion can be resumed but neither edited nor ended again.
  EXPECT_FALSE(rig.shows(QStringLiteral("promo-edit-p_end")));
  EXPECT_FALSE(rig.shows(QStringLiteral("promo-end-p_end")));

  // The PATCH answer holds an empty promotion and the list is now empty, so the empty state can
  // appear only if the page loads the list again after resuming.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p_end"), okData(Json{{"promotion", Json::object()}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"), okData(Json{{"promotions", Json::array()}}));
  rig.press(QStringLiteral("promo-resume-p_end"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("promotions-empty")); }));
  // The whole body is compared, so a resume that sent other fields along with the status would
  // fail.
  EXPECT_EQ(rig.sent("PATCH", QStringLiteral("/api/promotions/p_end")).last().bodyJson(), (Json{{"status", "active"}}));
  rig.press(QStringLiteral("promotions-filter-all"));
  rig.waitPromotions();
  // For all, the parameter is left out entirely; it isn't sent as an empty value or as the word
  // all.
  EXPECT_FALSE(rig.sent("GET", QStringLiteral("/api/promotions")).last().query.hasQueryItem(QStringLiteral("status")));
}

TEST(PromotionsScreenStatus, ARefusedPauseSaysFailedAndEndAsksFirst) {
  PromotionsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions"),
                   okData(Json{{"promotions", Json::array({promotionJson("p_on", "On", "active")})}}));
  const QString path = QStringLiteral("/api/promotions/p_on");
  rig.server.route(QStringLiteral("PATCH"), path,
                   LoopbackHttpResponse::json(409, Json{{"ok", false}, {"error", {{"code", "locked"}, {"message", "Promotion is locked"}}}}));
  rig.openPromotions();
  rig.waitPromotions();
  // Tapped twice in a row: the first tap must not disable the button or swallow the second.
  rig.press(QStringLiteral("promo-pause-p_on"));
  rig.press(QStringLiteral("promo-pause-p_on"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleTexts().contains(QStringLiteral("Failed: Promotion is locked")); }));
  EXPECT_EQ(rig.sent("PATCH", path).size(), 2) << "each tap sends its own request";
  // A refusal leaves the card in place, so the action can be tried again.
  EXPECT_EQ(rig.cardIds(), QStringList{QStringLiteral("p_on")});

  // Ending is a DELETE on the path that pausing patches. Routes are kept by method, so the 409 set
  // for PATCH doesn't affect it.
  rig.server.route(QStringLiteral("DELETE"), path, okData(Json{{"promotion", Json::object()}}));
  rig.press(QStringLiteral("promo-end-p_on"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promotions-end-confirm")); }));
  EXPECT_TRUE(rig.visibleTexts().contains(QStringLiteral("End this promotion?")));
  // Opening the dialog sends nothing; the request waits for the confirm button.
  EXPECT_EQ(rig.sent("DELETE", path).size(), 0);
  // Read just before confirming, so the check is on the change and not on how many refreshes came
  // earlier.
  const int before = rig.container->read(promotionsRefreshProvider);
  rig.press(QStringLiteral("promotions-end-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("DELETE", path).size() == 1; }));
  // Waited for separately, because the server records the request before the page has its answer.
  // A successful end must raise the counter by exactly one.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.container->read(promotionsRefreshProvider) == before + 1; }));
}

}  // namespace
}  // namespace tavro::promotions_test
