// The add-product screen's catalogue search and pick, the duplicate-name probe and the save chord, against
// the loopback server with fake timers.
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"
#include "tests/support/find_named.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_mode_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/product_add_sections_p.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPushButton>
#include <cmath>

namespace tavro::product_add_test {
namespace {

// Each test scripts HTTP answers, opens the screen, types or clicks by object name, steps the
// clock past a debounce, then checks the screen's state and the requests that went out. Answers
// are queued before the action that asks for them, because the request leaves as soon as the wait
// ends or the pick is made. Stepping the clock only fires timers; the reply still has to arrive,
// so a settle or run loop follows. Checks that nothing happens wait for the unwanted change and
// expect that wait to fail. Two plain tests at the end build the duplicate warning directly,
// without screen or server.
class ProductAddSearchTest : public ProductAddFixture {
 protected:
  int searches(const char *path = "/api/catalog/search") { return http().requestCount(QStringLiteral("GET"), QString::fromLatin1(path)); }
  // Only product requests carrying a q parameter count as probes, so a plain fetch of the product
  // list does not disturb the number.
  int probes() {
    int count = 0;
    for (const auto &request : http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products"))) {
      if (request.query.hasQueryItem(QStringLiteral("q"))) ++count;
    }
    return count;
  }
  // Wraps the hits in the "items" envelope and queues one answer, so a test that searches again
  // must queue again. The surgical tests cannot use this helper: their endpoint and its "results"
  // key differ.
  void answerSearch(const Json &items, int delayMs = 0) {
    LoopbackHttpResponse answer = okData(Json{{"items", items}});
    if (delayMs) answer.withDelay(delayMs);
    http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"), answer);
  }
  // Types one character at a time and steps 100 ms after each, the last included. When it returns,
  // 100 ms of any debounce started by the final key have already passed, which callers must
  // subtract.
  void keys(const QString &key, const QString &text) {
    for (const QChar ch : text) {
      type(key, QString(ch));
      advance(100);
    }
  }
};

TEST_F(ProductAddSearchTest, KeysWithinTheWaitSendOneSearchForTheWholeText) {
  answerSearch(Json::array({drugHit("cat_1", "Napa")}));
  open();
  // The keys land at 0, 100 and 200 ms. A wait that ran from the first key, without restarting,
  // would send "N" or "Na" instead of the whole text.
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("N"));
  EXPECT_TRUE(screen->isSearching()) << "the spinner shows from the first key";
  EXPECT_TRUE(settleUntil([&] { return shown(QStringLiteral("product-add-search-spinner")); }));
  advance(100);
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("a"));
  advance(100);
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("p"));
  // Stops 1 ms short of the wait counted from the last key, so the next step of 1 ms pins the
  // exact moment the request is sent.
  advance(ProductAddScreen::kSearchDebounceMs - 1);
  EXPECT_EQ(searches(), 0);
  advance(1);
  ASSERT_TRUE(settleUntil([&] { return !screen->isSearching(); }));
  ASSERT_EQ(searches(), 1);
  EXPECT_EQ(http().requestsTo(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"))[0].query.queryItemValue(QStringLiteral("q")),
            QStringLiteral("Nap"));
  EXPECT_EQ(screen->drugResults().size(), 1);
}

TEST_F(ProductAddSearchTest, AnAnswerForATextNoLongerThereIsDropped) {
  // The 300 ms delay keeps the answer on its way while the test empties the field.
  answerSearch(Json::array({drugHit("cat_1", "Napa")}), 300);
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(http().waitForRequests(http().requestCount() + 0, 10));
  // The request must really have gone out before the text is cleared; otherwise the test would
  // only show a cancelled timer, not a dropped answer.
  ASSERT_TRUE(settleUntil([&] { return searches() == 1; }));
  // Selecting everything first makes one Backspace empty the field in a single edit. Searching has
  // to end right there, with no clock step and without the pending answer.
  screen->searchField()->selectAll();
  QTest::keyClick(screen->searchField(), Qt::Key_Backspace);
  EXPECT_FALSE(screen->isSearching());
  // The 500 window outlasts the 300 ms delay, so the late answer has time to arrive. Either a
  // filled result list or a visible row ends the wait early and fails the test.
  EXPECT_FALSE(settleUntil([&] { return !screen->drugResults().isEmpty() || shown(QStringLiteral("product-add-result-cat_1")); }, 500))
      << "the late answer was applied";
  EXPECT_TRUE(screen->drugResults().isEmpty()) << "the late answer was dropped";
  EXPECT_FALSE(shown(QStringLiteral("product-add-result-cat_1")));
}

TEST_F(ProductAddSearchTest, OneSurgicalLetterSearchesNothing) {
  open();
  click(QStringLiteral("product-add-mode-surgical"));
  // One letter is too short here, yet the drug search accepts it: the test of the late detail
  // below finds its results by typing just "a". The surgical search still leaves the searching
  // state and shows its no-match text without asking the server.
  type(QStringLiteral("product-add-surgical-search"), QStringLiteral("g"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return !screen->isSearching(); }));
  EXPECT_EQ(searches("/api/surgical-catalog/search"), 0);
  EXPECT_TRUE(shown(QStringLiteral("product-add-surgical-no-match")));
}

TEST_F(ProductAddSearchTest, ADetailArrivingAfterAnotherPickIsIgnored) {
  answerSearch(Json::array({drugHit("cat_1", "Napa"), drugHit("cat_2", "Ace")}));
  // The slow detail differs from the hit in both its name and its prescription flag, so applying
  // it by mistake would show in the name field and in the built input.
  Json slow = drugHit("cat_1", "Napa From Detail");
  slow["rx_required"] = true;
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(slow).withDelay(300));
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_2"), okData(drugHit("cat_2", "Ace")));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("a"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
  // The vector holds its own copies of the hits, so results[1] stays usable even if the first pick
  // or the clearing changes the screen's list.
  std::vector<CatalogSearchItem> results(screen->drugResults().begin(), screen->drugResults().end());
  // The pick is started and not awaited. That lets the clear and the second pick happen while the
  // first detail request is still waiting for its answer.
  fireAndForget(screen->pickCatalogItem(results[0]), QStringLiteral("test"));
  click(QStringLiteral("product-add-clear-pick"));
  fireAndForget(screen->pickCatalogItem(results[1]), QStringLiteral("test"));
  // The outcome of this wait is not checked here. If the name never becomes "Ace", the next wait
  // sees the mismatch and fails the test.
  settleUntil([&] { return field(QStringLiteral("product-add-name"))->text() == QStringLiteral("Ace"); });
  // The first pick's slow answer comes after and changes nothing.
  EXPECT_FALSE(settleUntil([&] {
    return screen->pickedCatalogId() != QStringLiteral("cat_2") || field(QStringLiteral("product-add-name"))->text() != QStringLiteral("Ace");
  }, 700)) << "the first pick's slow answer was applied";
  EXPECT_EQ(screen->pickedCatalogId(), QStringLiteral("cat_2"));
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Ace"));
  // The slow detail carried rx_required as true, so a false value shows that the flag did not leak
  // into the second pick either.
  EXPECT_FALSE(screen->buildCreateInput().rxRequired);
}

TEST_F(ProductAddSearchTest, AFailedDetailOffersRetryAndLetsTheComplianceBeSetByHand) {
  answerSearch(Json::array({drugHit("cat_1", "Napa")}));
  // Only one failure is queued, so the later retry can be given a good answer for the same
  // address.
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), errorCode(503, "unavailable", "Down"));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
  click(QStringLiteral("product-add-result-cat_1"));
  ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-add-detail-retry")); }));
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't load catalog details — regulatory fields may be incomplete."));
  // The pick stays and its identity stays locked, but the regulatory values can now be set.
  EXPECT_TRUE(screen->isLocked());
  // Name and compliance are locked separately: the name belongs to the picked entry and stays
  // closed, while the prescription switch opens because no detail supplied its value.
  EXPECT_FALSE(field(QStringLiteral("product-add-name"))->isEnabled());
  EXPECT_TRUE(findShown(QStringLiteral("product-add-rx-required"))->isEnabled());
  // Turned on by hand so that the retry has something to overwrite; the detail queued for it sets
  // only the antibiotic flag on top of the plain hit.
  click(QStringLiteral("product-add-rx-required"));
  EXPECT_EQ(screen->buildCreateInput().rxRequired, true);
  // Waits 200 beyond the usual display time of a snack bar, so a notice that followed the normal
  // timeout would be gone and fail the check.
  EXPECT_FALSE(settleUntil([&] { return !shown(QStringLiteral("product-add-detail-retry")); }, AppSnackBarMessenger::kDisplayMs + 200))
      << "the notice went by itself";
  EXPECT_TRUE(shown(QStringLiteral("product-add-detail-retry"))) << "the notice stays until acted on";

  Json detail = drugHit("cat_1", "Napa");
  detail["is_antibiotic"] = true;
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(detail));
  click(QStringLiteral("product-add-detail-retry"));
  // Compliance closing again is the sign that the detail has been applied; reading the built input
  // earlier could still give the hand-set values.
  ASSERT_TRUE(runUntil([&] { return !screen->complianceEditable(); }));
  EXPECT_EQ(screen->buildCreateInput().isAntibiotic, true);
  EXPECT_FALSE(screen->buildCreateInput().rxRequired) << "the catalogue's values replace the hand-set ones";
  EXPECT_FALSE(findShown(QStringLiteral("product-add-rx-required"))->isEnabled());
}

// The notice stays until acted on: a language or brightness switch meanwhile reaches it, and its action
// stays readable on the notice's inverted ground.
TEST_F(ProductAddSearchTest, TheStayingRetryNoticeFollowsALanguageAndBrightnessSwitch) {
  answerSearch(Json::array({drugHit("cat_1", "Napa")}));
  // A standing route rather than one queued answer: the detail request fails however often it is
  // made while the test runs.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), errorCode(503, "unavailable", "Down"));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
  click(QStringLiteral("product-add-result-cat_1"));
  ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-add-detail-retry")); }));
  // Looks the button up on each call, so the text comes from the button shown at that moment even
  // if a language switch replaces the old one.
  const auto retryText = [&] { return findShown<QPushButton>(QStringLiteral("product-add-detail-retry"))->text(); };
  EXPECT_EQ(retryText(), QStringLiteral("Retry"));
  const QString bengali = QString::fromUtf8("ক্যাটালগ বিবরণ লোড হয়নি — নিয়ন্ত্রক ক্ষেত্র অসম্পূর্ণ থাকতে পারে।");
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_TRUE(settleUntil([&] { return snackText() == bengali; })) << snackText().toStdString();
  EXPECT_EQ(retryText(), QString::fromUtf8("আবার চেষ্টা করুন"));
  setAppLocale(localeOf(AppLanguage::en));
  // Waits only until the Bengali text is gone; the exact comparison after it then reports the
  // actual text if the notice changed to something else.
  EXPECT_TRUE(settleUntil([&] { return snackText() != bengali; }));
  EXPECT_EQ(snackText(), QStringLiteral("Couldn't load catalog details — regulatory fields may be incomplete."));

  ViraroziColors &colors = ViraroziColors::of(screen);
  const Preset &preset = presetBySlug(QStringLiteral("emerald-trust"));
  for (const Brightness brightness : {Brightness::dark, Brightness::light}) {
    // Changes the colours under the notice that is already open, in both brightnesses, so a colour
    // fixed when the notice was created would fail on one of the grounds.
    colors.setMap(preset.mapFor(brightness), brightness);
    // The notice is painted inverted, so its ground is the theme's foreground colour, and the
    // action is measured against that, not against the page background.
    const QColor ground = colors.get(ColorToken::fg);
    const QColor action = findShown<QPushButton>(QStringLiteral("product-add-detail-retry"))->palette().color(QPalette::ButtonText);
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted, with
    // green counting most. Black gives 0 and white gives 1.
    const auto luminance = [](const QColor &c) {
      const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(ground), b = luminance(action);
    // Dividing the lighter by the darker makes the order of the two colours irrelevant. White on
    // black gives 1.05 / 0.05 = 21; 4.5 is the WCAG AA minimum for normal text.
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
        << (brightness == Brightness::dark ? "dark: " : "light: ") << action.name().toStdString() << " on " << ground.name().toStdString();
  }
}

TEST_F(ProductAddSearchTest, PicksSeedNamesPacksAndPrices) {
  struct Case {
    const char *what;
    Json detail;
    const char *pack;
  };
  // Starts from the same hit as the search answer and overrides the pack fields. The lower-case
  // "b" goes into each case, so the class check in the loop covers them all.
  const auto detailWith = [](qint64 packSize, const char *baseUom, const char *form) {
    Json detail = drugHit("cat_1", "Napa");
    detail["pack_size"] = packSize;
    detail["base_uom"] = baseUom;
    detail["dosage_form"] = form;
    detail["ncd_class"] = "b";
    return detail;
  };
  // A pack of 20000 is capped at 10000 and 30 passes unchanged. The syrup keeps its unit, giving
  // "100ml", since its size is a measure and not a count. A size of 0 means unknown and leaves the
  // field empty.
  const QList<Case> cases = {
      {"strip form, huge pack", detailWith(20000, "tablet", "tablet"), "10000"},
      {"strip form", detailWith(30, "tablet", "tablet"), "30"},
      {"syrup by measure", detailWith(100, "ml", "syrup"), "100ml"},
      {"no pack size", detailWith(0, "tablet", "tablet"), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Both answers are used up by one pass, so they are queued afresh for each case before the
    // screen is opened again.
    answerSearch(Json::array({drugHit("cat_1", "Napa")}));
    http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(c.detail));
    open();
    // The typed 7 is a marker that no case expects. The pick has been applied once it is gone,
    // which also works for the case that ends empty, and it shows that a pick overwrites a typed
    // pack.
    type(QStringLiteral("product-add-pack"), QStringLiteral("7"));
    type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
    advance(ProductAddScreen::kSearchDebounceMs);
    ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
    click(QStringLiteral("product-add-result-cat_1"));
    ASSERT_TRUE(runUntil([&] { return field(QStringLiteral("product-add-pack"))->text() != QLatin1String("7"); }));
    EXPECT_EQ(field(QStringLiteral("product-add-pack"))->text(), QString::fromLatin1(c.pack));
    EXPECT_FALSE(screen->buildCreateInput().ncdClass) << "a lower-case class is no class";
  }
}

TEST_F(ProductAddSearchTest, TheDrugCardNamesTheEntry) {
  answerSearch(Json::array({drugHit("cat_1", "Napa")}));
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_1"), okData(drugHit("cat_1", "Napa")));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
  click(QStringLiteral("product-add-result-cat_1"));
  ASSERT_TRUE(runUntil([&] { return shown(QStringLiteral("product-add-clear-pick")); }));
  auto *card = firstOfType<CatalogPickedCard>();
  ASSERT_TRUE(card);
  // The card joins four parts with middle dots in a fixed order; a change of order, separator or
  // capital letter breaks this comparison.
  EXPECT_EQ(card->firstLine(), QStringLiteral("DGDA · Napa · 500 mg · Tablet"));
}

TEST_F(ProductAddSearchTest, GroceryAndSurgicalPricesFollowThePackUntilTyped) {
  // The surgical endpoint lists its hits under "results", not "items", and gives the price in
  // minor units: 1000 is 10.00.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/surgical-catalog/search"),
               okData(Json{{"results", Json::array({Json{{"id", "sg_1"}, {"name", "Syringe"}, {"mrp_minor", 1000}}})}}));
  open();
  click(QStringLiteral("product-add-mode-surgical"));
  // The pack is typed before the pick, so the seeded price must already be divided by it: 10.00 /
  // 3 is shown as 3.33.
  type(QStringLiteral("product-add-pack"), QStringLiteral("3"));
  type(QStringLiteral("product-add-surgical-search"), QStringLiteral("Sy"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-surgical-result-sg_1")) != nullptr; }));
  click(QStringLiteral("product-add-surgical-result-sg_1"));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("3.33"));
  // Typing appends, so "3.33" becomes "3.330". The amount is the same, but the edit alone must
  // make the price count as typed.
  type(QStringLiteral("product-add-price"), QStringLiteral("0"));
  QLineEdit *pack = field(QStringLiteral("product-add-pack"));
  // Without selecting first, the new digits would join the old ones as "310". With a pack of 10, a
  // price that still followed the pack would turn into 1.00.
  pack->selectAll();
  type(QStringLiteral("product-add-pack"), QStringLiteral("10"));
  EXPECT_EQ(field(QStringLiteral("product-add-price"))->text(), QStringLiteral("3.330")) << "a typed price survives pack edits";
}

TEST_F(ProductAddSearchTest, TheDailyCapExplainsItselfWithoutRetry) {
  // The screen has to recognise this case by its error code: the status is a plain 400 and the
  // message says only "Limit".
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"),
                 LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "catalog_daily_browse_limit"}, {"message", "Limit"}}},
                                                      {"details", Json::object()}}));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return screen->searchError().has_value(); }));
  auto *message = findShown<QLabel>(QStringLiteral("product-add-search-error"));
  ASSERT_TRUE(message);
  // The number 2500 is nowhere in the server's answer, so finding it shows that the screen uses
  // its own wording for this code.
  EXPECT_TRUE(message->text().contains(QStringLiteral("2500"))) << message->text().toStdString();
  // No retry is offered for the limit, while the 500 answer further down does bring the button.
  EXPECT_FALSE(shown(QStringLiteral("product-add-search-retry")));

  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/catalog/search"), errorCode(500, "boom", "Down"));
  // The letter is appended, so the search text becomes "Napax". A changed text starts a new
  // search, which replaces the limit message with the ordinary error.
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("x"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("product-add-search-retry")); }));
  answerSearch(Json::array({drugHit("cat_1", "Napax")}));
  click(QStringLiteral("product-add-search-retry"));
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_1")) != nullptr; }));
  // The three requests are the limited one, the one answered with 500 and the retry. The clock is
  // not stepped by the test between the click and the result.
  EXPECT_EQ(searches(), 3) << "retry searches at once, without the wait";
}

TEST_F(ProductAddSearchTest, AGroceryPickByWeightWritesItsRate) {
  // An item sold by weight carries a price per unit, 8550 minor units for a kilogram, instead of a
  // price for a pack.
  http().route(QStringLiteral("GET"), QStringLiteral("/api/grocery-catalog/search"),
               okData(Json{{"items", Json::array({Json{{"id", "gr_1"}, {"name", "Rice"}, {"sold_by", "weight"}, {"sell_uom", "kg"},
                                                        {"price_per_uom_minor", 8550}}})}}));
  open();
  click(QStringLiteral("product-add-mode-grocery"));
  EXPECT_FALSE(shown(QStringLiteral("product-add-rx-required"))) << "no compliance in grocery mode";
  type(QStringLiteral("product-add-grocery-search"), QStringLiteral("Ri"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-grocery-result-gr_1")) != nullptr; }));
  click(QStringLiteral("product-add-grocery-result-gr_1"));
  EXPECT_EQ(screen->soldBy(), QStringLiteral("weight")) << "grocery mode sells loose even in a pharmacy";
  // 8550 minor units are 85.50; the field drops the trailing zero and shows "85.5".
  EXPECT_EQ(field(QStringLiteral("product-add-sold-by-price"))->text(), QStringLiteral("85.5"));
}

TEST_F(ProductAddSearchTest, AnOpeningNameSearchesOnlyInTheCatalogueModes) {
  answerSearch(Json::array({drugHit("cat_1", "Napa")}));
  // The spaces around the name are trimmed before it goes into both the name field and the search
  // field, so the search runs as if "Napa" had been typed.
  open({.initialName = QStringLiteral(" Napa ")});
  ASSERT_TRUE(settleUntil([&] { return screen->isSearching(); }));
  EXPECT_EQ(field(QStringLiteral("product-add-name"))->text(), QStringLiteral("Napa"));
  EXPECT_EQ(screen->searchField()->text(), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return searches() == 1; }));

  setVertical(BusinessVertical::gadget);
  open({.initialName = QStringLiteral("iPhone 15")});
  ASSERT_TRUE(settleUntil([&] { return field(QStringLiteral("product-add-name"))->text() == QLatin1String("iPhone 15"); }));
  advance(1000);
  // The count runs on across reopened screens: the 1 is the search made by the first opening, so
  // the second one added none.
  EXPECT_EQ(searches(), 1) << "a phone shop's prefill spends no drug catalogue search";
  EXPECT_FALSE(screen->isSearching());

  setVertical(BusinessVertical::virarozi);
  // Trimming leaves nothing of this name, so it must act like no name at all, even in a business
  // type whose opening name does start a search.
  open({.initialName = QStringLiteral("   ")});
  EXPECT_FALSE(settleUntil([&] { return !field(QStringLiteral("product-add-name"))->text().isEmpty() || screen->isSearching(); }, 50))
      << "a name of spaces was taken";
  EXPECT_TRUE(field(QStringLiteral("product-add-name"))->text().isEmpty());
  EXPECT_FALSE(screen->isSearching());
}

TEST_F(ProductAddSearchTest, TheProbeWaitsForAPauseAndKeepsOnlySameNamesOrTheSameEntry) {
  // Only p1 may remain. It equals the typed name once case and the doubled space are ignored, p2
  // merely begins alike, and p3 has a catalogue id while nothing has been picked.
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"),
                 okData(Json{{"items", Json::array({Json{{"id", "p1"}, {"name", "napa extra"}},
                                                     Json{{"id", "p2"}, {"name", "Napa Extend"}},
                                                     Json{{"id", "p3"}, {"name", "Other"}, {"catalog_product_id", "cat_x"}}})}}));
  open();
  click(QStringLiteral("product-add-mode-custom"));
  keys(QStringLiteral("product-add-name"), QStringLiteral("Napa  Extra"));
  // The typing helper has already spent 100 ms after the last key, so this step reaches exactly 1
  // ms before the probe is due: 100 + (wait - 101) = wait - 1.
  advance(ProductAddScreen::kProbeDebounceMs - 101);
  EXPECT_EQ(probes(), 0);
  advance(1);
  ASSERT_TRUE(settleUntil([&] { return !screen->duplicateMatches().isEmpty(); }));
  EXPECT_EQ(probes(), 1) << "one probe for the whole name";
  ASSERT_EQ(screen->duplicateMatches().size(), 1);
  EXPECT_EQ(screen->duplicateMatches()[0].id, QStringLiteral("p1"));
  EXPECT_TRUE(shown(QStringLiteral("product-add-duplicate-warning")));

  QLineEdit *name = field(QStringLiteral("product-add-name"));
  name->selectAll();
  // Replaces the whole selected name with one letter, which is too short to probe. The old matches
  // must go without a clock step, and the later second must bring no further request.
  type(QStringLiteral("product-add-name"), QStringLiteral("N"));
  EXPECT_TRUE(screen->duplicateMatches().isEmpty()) << "one letter clears at once";
  EXPECT_FALSE(shown(QStringLiteral("product-add-duplicate-warning")));
  advance(1000);
  EXPECT_EQ(probes(), 1);
}

TEST_F(ProductAddSearchTest, AfterAPickTheProbeListsAProductOfTheSameEntry) {
  answerSearch(Json::array({drugHit("cat_x", "Napa")}));
  http().route(QStringLiteral("GET"), QStringLiteral("/api/catalog/product/cat_x"), okData(drugHit("cat_x", "Napa")));
  open();
  type(QStringLiteral("product-add-catalog-search"), QStringLiteral("Napa"));
  advance(ProductAddScreen::kSearchDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return find(QStringLiteral("product-add-result-cat_x")) != nullptr; }));
  // Queued after the search and before the click, because the pick fills in the name and so starts
  // the probe. The stored name differs from "Napa", so only the shared catalogue id can make it a
  // match.
  http().enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"),
                 okData(Json{{"items", Json::array({Json{{"id", "p3"}, {"name", "Napa (old name)"}, {"catalog_product_id", "cat_x"}}})}}));
  click(QStringLiteral("product-add-result-cat_x"));
  ASSERT_TRUE(runUntil([&] { return screen->isLocked(); }));
  // The probe after a pick is debounced like a typed one, so the clock has to pass its wait before
  // matches can appear.
  advance(ProductAddScreen::kProbeDebounceMs);
  ASSERT_TRUE(settleUntil([&] { return !screen->duplicateMatches().isEmpty(); }));
  EXPECT_EQ(screen->duplicateMatches()[0].id, QStringLiteral("p3"));
}

TEST_F(ProductAddSearchTest, CtrlEnterSavesOnlyWhileSavingIsPossible) {
  setVertical(BusinessVertical::motors);
  open({.adopt = true});
  QLineEdit *name = field(QStringLiteral("product-add-name"));
  name->setFocus();
  // The name is still empty, so saving is not possible yet; the shortcut must follow the same
  // condition as the button and not go around it.
  QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(settleUntil([&] { return !posts().isEmpty(); }, 50)) << "saved while the button is disabled";
  EXPECT_TRUE(posts().isEmpty()) << "nothing while the button is disabled";
  type(QStringLiteral("product-add-name"), QStringLiteral("Helmet"));
  type(QStringLiteral("product-add-price"), QStringLiteral("10"));
  // The 200 ms delay holds the first save open long enough for the second chord to arrive while it
  // is still running.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), okData(Json{{"id", "prd_1"}, {"name", "Helmet"}}).withDelay(200));
  // Qt reports the keypad key as Key_Enter and the main one as Key_Return, so the chord has to
  // accept both. Saving must be set before the key event returns, or the next chord could post a
  // second product.
  QTest::keyClick(field(QStringLiteral("product-add-price")), Qt::Key_Enter, Qt::ControlModifier);
  EXPECT_TRUE(screen->isSaving());
  EXPECT_FALSE(saveButton()->isEnabled());
  QTest::keyClick(field(QStringLiteral("product-add-price")), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(runUntil([&] { return !closedWith.isEmpty(); }));
  EXPECT_EQ(posts().size(), 1) << "nothing while saving";
  // The lookup returns a general widget, so the cast also checks the type; it gives null for
  // another class, and the assertion then stops the test before the text is read.
  auto *hint = dynamic_cast<ProductAddSaveChordHint *>(findShown(QStringLiteral("product-add-save-chord-hint")));
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text(), QStringLiteral("Press Ctrl+Enter to create the product."));
}

}  // namespace
}  // namespace tavro::product_add_test

namespace tavro::product_add_test {
namespace {

TEST(DuplicateWarningLines, NameStrengthAndFormForTheFirstThree) {
  ExistingProductMatch napa{QStringLiteral("p1"), QStringLiteral("Napa"), QStringLiteral("500 mg"), QStringLiteral("tablet"), std::nullopt};
  EXPECT_EQ(duplicateMatchLine(napa, false), QStringLiteral("Napa 500 mg · Tablet"));
  // A missing strength leaves no gap before the dot. A known form such as "tablet" gets its
  // display name "Tablet", while one the screen does not know is passed through untouched.
  ExistingProductMatch odd{QStringLiteral("p2"), QStringLiteral("Odd"), std::nullopt, QStringLiteral("lozenge pack"), std::nullopt};
  EXPECT_EQ(duplicateMatchLine(odd, false), QStringLiteral("Odd · lozenge pack")) << "an unknown form as stored";
  DuplicateWarning warning(false);
  // Five matches go in and three lines come out. The repeated entries count separately, so the
  // limit is on lines and not on distinct products.
  warning.setMatches({napa, odd, napa, odd, napa});
  EXPECT_EQ(warning.shownLines().size(), 3);
  // Counts the real labels as well, so the reported lines and the widgets built for them cannot
  // drift apart.
  EXPECT_EQ(test::findAllNamed<LineCappedLabel>(&warning, QStringLiteral("product-add-duplicate-line")).size(), 3);
}

TEST(DuplicateWarningLines, ALineTooLongForTheWarningEndsInAnEllipsis) {
  // Runs in both scripts, because Bengali and Latin text have different widths and shaping and the
  // cut has to fit the label in each.
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    const ExistingProductMatch longName{QStringLiteral("p1"),
                                        bengali ? QString::fromUtf8("নাপা এক্সটেন্ড প্যারাসিটামল দীর্ঘমেয়াদি ক্যাপলেট প্রাপ্তবয়স্কদের জন্য")
                                                : QStringLiteral("Napa Extend Paracetamol Modified Release Caplets for Adults"),
                                        QStringLiteral("665 mg"), QStringLiteral("tablet"), std::nullopt};
    const ExistingProductMatch shortName{QStringLiteral("p2"), QStringLiteral("Ace"), std::nullopt, std::nullopt, std::nullopt};
    DuplicateWarning warning(bengali);
    // The warning stands alone here with no screen above it, so the colours are attached to it
    // directly, before it is filled and shown.
    ViraroziColors::attach(&warning, presetBySlug(QStringLiteral("emerald-trust")).light, Brightness::light);
    warning.setMatches({longName, shortName});
    // At 300 wide the long name with its strength and form cannot fit on one line, while "Ace"
    // easily does.
    warning.resize(300, 200);
    warning.show();
    // The layout has to run before the labels have their final widths; the cut text and the
    // geometry read below depend on them.
    QCoreApplication::processEvents();
    const QList<LineCappedLabel *> lines = test::findAllNamed<LineCappedLabel>(&warning, QStringLiteral("product-add-duplicate-line"));
    ASSERT_EQ(lines.size(), 2);
    const QStringList cut = lines[0]->shownLines();
    ASSERT_EQ(cut.size(), 1);
    EXPECT_TRUE(cut.first().endsWith(QStringLiteral("…"))) << cut.first().toStdString();
    // Measures the cut text with the label's own font, so an ellipsis that is itself clipped at
    // the edge would fail. The next check keeps the label inside the warning.
    EXPECT_LE(lines[0]->fontMetrics().horizontalAdvance(cut.first()), lines[0]->width());
    EXPECT_LE(lines[0]->geometry().right(), warning.width());
    // A long neighbour must not affect the short line: it stays whole, and without strength or
    // form it is just the name with no dot.
    EXPECT_EQ(lines[1]->shownLines(), QStringList{QStringLiteral("Ace")});
  }
}

}  // namespace
}  // namespace tavro::product_add_test
