// The sales list driven as a cashier would: the first page, paging while scrolling, the debounced search,
// the day-range chips, the summary strip and the empty and error panels.
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

QString valueOf(SalesHistoryRig &rig, const char *key) {
  // The strip is rebuilt on every change; the one replaced lingers hidden until deleted.
  auto *label = rig.visibleNamed<QLabel>(QString::fromLatin1(key) + QStringLiteral("-value")).value(0);
  return label ? label->toolTip() : QStringLiteral("<none>");
}

// The ids end in the index, from 0: a prefix "a" and a count of 50 give sal_a0 to sal_a49. Each
// sale is Tk 100, completed an hour before the rig's noon, so all of them fall on the same day.
std::vector<Json> manySales(int count, const char *prefix) {
  std::vector<Json> sales;
  for (int i = 0; i < count; ++i) sales.push_back(saleJson(QStringLiteral("sal_%1%2").arg(QLatin1String(prefix)).arg(i), 10000));
  return sales;
}

TEST(SalesHistoryScreen, SummaryCountsCompletedSalesNetOfRefundsInBothLanguages) {
  for (const bool bn : {false, true}) {
    // Each language gets its own rig, because the language is chosen when the screen opens and the
    // queued page answers a single request.
    SalesHistoryRig rig;
    Json refunded = saleJson(QStringLiteral("sal_1024"), 100000);
    // Amounts are in minor units, 100 to the taka, so 20000 is the Tk 200 named in the note under
    // the revenue.
    refunded["refunded_amount_minor"] = 20000;
    rig.answer(pageJson({refunded, saleJson(QStringLiteral("sal_7"), 50000, "voided")}));
    rig.open({900, 760}, bn);
    // The lookup goes by the start of the name. The labels inside a tile are called
    // "sale-tile-number" and the like, without "sal_", so the size is the number of tiles.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 2; }));
    if (!bn) {
      // 100000 less the 20000 refunded leaves 80000 minor units, shown as Tk 800. The voided
      // sale's 50000 adds nothing to it.
      EXPECT_EQ(valueOf(rig, "sales-summary-revenue"), QStringLiteral("Tk 800"));
      EXPECT_EQ(rig.find<QLabel>(QStringLiteral("sales-summary-revenue-note"))->text(), QStringLiteral("Net of Tk 200 refunded"));
      EXPECT_EQ(valueOf(rig, "sales-summary-count"), QStringLiteral("2"));
      EXPECT_EQ(valueOf(rig, "sales-summary-average"), QStringLiteral("Tk 400"));
    } else {
      // The same amount in Bengali takes Bengali digits and the taka sign, with no space between
      // them.
      EXPECT_EQ(valueOf(rig, "sales-summary-revenue"), QStringLiteral("৳৮০০"));
      EXPECT_EQ(rig.find<QLabel>(QStringLiteral("sales-summary-revenue-note"))->text(), QStringLiteral("৳২০০ ফেরত বাদ দিয়ে"));
      EXPECT_EQ(valueOf(rig, "sales-summary-count"), QStringLiteral("২"));
      EXPECT_EQ(valueOf(rig, "sales-summary-average"), QStringLiteral("৳৪০০"));
    }
    QWidget *tile = rig.find(QStringLiteral("sale-tile-sal_1024"));
    // saleJson drops the first four characters of the id, so sal_1024 has the sale number S-1024.
    // The word before it is translated, but the number keeps its Latin digits in Bengali.
    EXPECT_EQ(tile->findChild<QLabel *>(QStringLiteral("sale-tile-number"))->toolTip(),
              bn ? QStringLiteral("বিক্রয় #S-1024") : QStringLiteral("Sale #S-1024"))
        << "the number is the one text the receipt prints, in its digits";
    EXPECT_NE(tile->findChild<QWidget *>(QStringLiteral("sale-refund-badge")), nullptr);
    EXPECT_NE(tile->findChild<QLabel *>(QStringLiteral("sale-tile-gross")), nullptr);
    QWidget *voided = rig.find(QStringLiteral("sale-tile-sal_7"));
    EXPECT_NE(voided->findChild<QWidget *>(QStringLiteral("sale-voided-badge")), nullptr);
    // A voided sale still shows its amount, struck through, so the row stays readable.
    EXPECT_TRUE(voided->findChild<QLabel *>(QStringLiteral("sale-tile-net"))->font().strikeOut());
  }
}

TEST(SalesHistoryScreen, TileBadgesFollowStatusRefundAndOnAccount) {
  SalesHistoryRig rig;
  Json over = saleJson(QStringLiteral("sal_1"), 100000);
  // More is refunded than was sold: 100000 - 120000 is -20000, and the tile has to show Tk 0, not
  // a negative amount. The badge still says "Partially refunded", because the status is
  // "completed" and the full wording goes with the status "refunded".
  over["refunded_amount_minor"] = 120000;
  Json voidedRefund = saleJson(QStringLiteral("sal_2"), 50000, "voided");
  // A voided sale carrying both a refund and a debt: the void wins, so neither badge shows, and no
  // gross amount stands beside the net one.
  voidedRefund["refunded_amount_minor"] = 100;
  voidedRefund["on_account_minor"] = 500;
  // No refunded amount is given here, so the "Refunded" badge can come from the status alone.
  Json refundedZero = saleJson(QStringLiteral("sal_3"), 50000, "refunded");
  Json partPaid = saleJson(QStringLiteral("sal_4"), 50000);
  // 12050 minor units read as Tk 120.50. The decimals appear because the amount is not a whole
  // number of taka; whole amounts are written without them.
  partPaid["on_account_minor"] = 12050;
  rig.answer(pageJson({over, voidedRefund, refundedZero, partPaid}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 4; }));
  const auto badge = [&](const char *tile, const char *key) -> QString {
    auto *widget = rig.find(QString::fromLatin1(tile))->findChild<QWidget *>(QString::fromLatin1(key));
    if (!widget) return QStringLiteral("<none>");
    return widget->findChild<QLabel *>()->text();
  };
  EXPECT_EQ(rig.find(QStringLiteral("sale-tile-sal_1"))->findChild<QLabel *>(QStringLiteral("sale-tile-net"))->text(), QStringLiteral("Tk 0"));
  EXPECT_EQ(badge("sale-tile-sal_1", "sale-refund-badge"), QStringLiteral("Partially refunded"));
  EXPECT_EQ(badge("sale-tile-sal_2", "sale-refund-badge"), QStringLiteral("<none>"));
  EXPECT_EQ(badge("sale-tile-sal_2", "sale-part-paid"), QStringLiteral("<none>"));
  EXPECT_EQ(rig.find(QStringLiteral("sale-tile-sal_2"))->findChild<QLabel *>(QStringLiteral("sale-tile-gross")), nullptr);
  EXPECT_EQ(badge("sale-tile-sal_3", "sale-refund-badge"), QStringLiteral("Refunded"));
  EXPECT_EQ(badge("sale-tile-sal_4", "sale-part-paid"), QStringLiteral("Part paid · Tk 120.50 on account"));
}

// A sale put wholly on a customer's account reads as that, with what is due and whose account it is, in
// both languages; one partly paid keeps "Part paid"; a customer the list does not name stays "Customer".
TEST(SalesHistoryScreen, ASaleOnAccountReadsAsOnAccountWithWhatIsDue) {
  // One case for each tile and language. The badge is compared whole, while "who" is only the
  // start of the subtitle. Both can hold Bengali, so they are read as UTF-8; the tile names are
  // plain ASCII.
  struct Case {
    bool bn;
    const char *tile;
    const char *badge;
    const char *who;
  } const cases[] = {
      {false, "sale-tile-sal_1", "On account · Tk 713.60 due", "Rahim Uddin"},
      {true, "sale-tile-sal_1", "বাকি (খাতা) · ৳৭১৩.৬০ বাকি", "Rahim Uddin"},
      {false, "sale-tile-sal_2", "Part paid · Tk 200 on account", "Customer"},
      {true, "sale-tile-sal_2", "আংশিক পরিশোধ · ৳২০০ বাকিতে", "গ্রাহক"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.tile) + (c.bn ? " bn" : " en"));
    SalesHistoryRig rig;
    Json whole = saleJson(QStringLiteral("sal_1"), 71360);
    whole["customer_id"] = "cus_1";
    whole["customer_name"] = "Rahim Uddin";
    // The amount on account equals the total, 71360, so nothing was paid at the sale and the badge
    // names the whole Tk 713.60 as due.
    whole["on_account_minor"] = 71360;
    Json part = saleJson(QStringLiteral("sal_2"), 50000);
    part["customer_id"] = "cus_2";
    // 20000 of 50000 is on account, so this sale counts as partly paid. It has a customer id but
    // no name, which is what brings up the plain "Customer".
    part["on_account_minor"] = 20000;
    rig.answer(pageJson({whole, part}));
    rig.open({900, 760}, c.bn);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 2; }));
    QWidget *tile = rig.find(QString::fromLatin1(c.tile));
    auto *badge = tile->findChild<QWidget *>(QStringLiteral("sale-part-paid"));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->findChild<QLabel *>()->text(), QString::fromUtf8(c.badge));
    // The row's whole text, as its tooltip holds it when the row is narrow.
    auto *subtitle = tile->findChild<QLabel *>(QStringLiteral("sale-tile-subtitle"));
    ASSERT_NE(subtitle, nullptr);
    // The separator is part of the comparison, so the name has to end there; a longer name that
    // merely begins the same way would fail. What follows the separator is left unchecked.
    EXPECT_TRUE(subtitle->toolTip().startsWith(QString::fromUtf8(c.who) + QStringLiteral(" • "))) << subtitle->toolTip().toStdString();
  }
}

TEST(SalesHistoryScreen, ScrollingNearTheEndAsksForTheNextPageOnceWhileItLoads) {
  SalesHistoryRig rig;
  // Giving a cursor also sets has_more, so the list knows that a second page can be asked for.
  rig.answer(pageJson(manySales(50, "a"), "c2"));
  // The second page never arrives, so its load is still running during the later scroll steps.
  // Were it answered, another request could be a rightful one for a further page and the count
  // would prove nothing.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::stalled());
  rig.open({700, 600});
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("sales-list"))->verticalScrollBar();
  // The rows are laid out and their tiles built a turn of the event loop after the page arrives.
  ASSERT_TRUE(rig.settleUntil([&] {
    // All 50 rows must be known to the list though few have tiles. The scroll range must pass 400,
    // so that the position 400 short of the end is a real one and not clamped to the top.
    return rig.screen->rows() && rig.screen->rows()->rowCount() == 50 && bar->maximum() > 400 &&
           !rig.visibleNamed(QStringLiteral("sale-tile-sal_")).isEmpty();
  }));
  EXPECT_LT(rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size(), 20) << "only the rows near the viewport are widgets";
  bar->setValue(bar->maximum() - 400);  // outside the zone: nothing
  rig.settle();
  EXPECT_EQ(rig.listRequests().size(), 1);
  for (int step = 0; step < 5; ++step) {
    // The steps stop 190, 160, 130, 100 and 70 short of the end, all near enough to ask for more.
    // Each one could send a request of its own if the running load did not hold it back. The
    // maximum is read afresh each time, since it may change when a footer appears.
    bar->setValue(bar->maximum() - 190 + step * 30);
    rig.settle(40);
  }
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() >= 2; }));
  // A surplus request gets time to reach the server before the exact count is taken.
  rig.settle(200);
  const auto requests = rig.listRequests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[1].query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
  EXPECT_NE(rig.find(QStringLiteral("sales-load-more-spinner")), nullptr);
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("sale-tile-sal_a49")).size(), 1) << "the last rows are built once scrolled to";
  EXPECT_TRUE(rig.visibleNamed(QStringLiteral("sale-tile-sal_a0")).isEmpty()) << "and the first ones are gone";
}

TEST(SalesHistoryScreen, OneCharacterFiltersLocallyTwoSearchTheServerWithoutDates) {
  SalesHistoryRig rig;
  // The replies are used in order: this page answers the opening, and the empty one below is kept
  // for the search.
  rig.answer(pageJson({saleJson(QStringLiteral("sal_12"), 1000)}));
  rig.answer(pageJson({}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 1 && rig.find(QStringLiteral("sale-tile-sal_12")); }));
  auto *field = rig.find<QLineEdit>(QStringLiteral("sales-search-field"));
  QTest::keyClicks(field, QStringLiteral("1"));
  rig.timers.advance(std::chrono::milliseconds(300));
  // The result of this wait is not used; the expectations below report whatever did not come
  // about.
  rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sales-active-filter-banner")).size() != 0; });
  // Too short a number to search by: nothing is asked.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.listRequests().size() > 1; }, 150)) << "too short a number was searched";
  EXPECT_EQ(rig.listRequests().size(), 1);
  EXPECT_NE(rig.visibleNamed(QStringLiteral("sales-active-filter-banner")).size(), 0);
  // One character brings up the banner but leaves the filter button unlit and shows no notice
  // about the search's scope. Those two belong to a search sent to the server.
  EXPECT_FALSE(rig.find(QStringLiteral("sales-filter-button"))->property("lit").toBool());
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("sales-search-scope-notice")).size(), 0);

  // Typed after the "1" already in the field, so the search becomes "12", long enough to be sent.
  QTest::keyClicks(field, QStringLiteral("2"));
  // The timers move only when told to. 299 ms must send nothing and the one further millisecond
  // below must send the request, which pins the pause at exactly 300 ms.
  rig.timers.advance(std::chrono::milliseconds(299));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.listRequests().size() > 1; }, 100)) << "asked before the pause ended";
  EXPECT_EQ(rig.listRequests().size(), 1) << "debounced";
  rig.timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 2; }));
  const auto request = rig.listRequests()[1];
  EXPECT_EQ(request.query.queryItemValue(QStringLiteral("q")), QStringLiteral("12"));
  // The search covers every sale, so no date bounds may go with it; the notice checked below tells
  // the cashier the same.
  EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("from")));
  EXPECT_FALSE(request.query.hasQueryItem(QStringLiteral("to")));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed<EmptyState>(QStringLiteral("sales-empty-state")).isEmpty(); }));
  EXPECT_TRUE(rig.find(QStringLiteral("sales-filter-button"))->property("lit").toBool());
  EXPECT_EQ(rig.visibleNamed<QLabel>(QStringLiteral("sales-search-scope-text")).value(0)->text(),
            QStringLiteral("Searching every sale for \"12\" — the date range is not applied."));
  EXPECT_EQ(rig.visibleNamed<EmptyState>(QStringLiteral("sales-empty-state")).value(0)->setup().title,
            QStringLiteral("No sale matches that number"));

  QTest::mouseClick(rig.visibleNamed<QWidget>(QStringLiteral("sales-clear-filters-button")).value(0), Qt::LeftButton);
  rig.settleUntil([&] { return field->text().isEmpty() && rig.visibleNamed(QStringLiteral("sales-active-filter-banner")).size() == 0; });
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("sales-active-filter-banner")).size(), 0);
}

TEST(SalesHistoryScreen, RangeChipsChangeRowsAndSummaryWithoutALoad) {
  SalesHistoryRig rig;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 10000, "completed", 1),
                       saleJson(QStringLiteral("sal_2"), 20000, "completed", 24),
                       saleJson(QStringLiteral("sal_3"), 40000, "completed", 72)}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_1")) != nullptr; }));
  // Hours are counted back from noon on 15 January: 1 is 11:00 that day, 24 is noon the day before
  // and 72 is noon on the 12th. Yesterday therefore holds only the Tk 200 sale, seven days hold
  // 100 + 200 + 400 = Tk 700, and today holds Tk 100.
  const struct {
    const char *chip;
    int rows;
    const char *revenue;
  } cases[] = {{"sales-range-yesterday", 1, "Tk 200"}, {"sales-range-last7d", 3, "Tk 700"}, {"sales-range-today", 1, "Tk 100"}};
  for (const auto &c : cases) {
    QTest::mouseClick(rig.find(QString::fromLatin1(c.chip)), Qt::LeftButton);
    rig.settleUntil([&] {
      // Waits for the rows and the revenue together, so that a strip updated after the rows is not
      // read too early.
      return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == c.rows && valueOf(rig, "sales-summary-revenue") == QString::fromLatin1(c.revenue);
    });
    EXPECT_EQ(rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size(), c.rows) << c.chip;
    EXPECT_EQ(valueOf(rig, "sales-summary-revenue"), QString::fromLatin1(c.revenue)) << c.chip;
  }
  // Only the opening asked the server. The chips choose among rows already loaded, and no reply is
  // queued for a second request.
  EXPECT_EQ(rig.listRequests().size(), 1);
  EXPECT_EQ(rig.find(QStringLiteral("sales-app-bar-bottom"))->height(), SalesHistoryScreen::kBottomWithChips);
}

TEST(SalesHistoryScreen, EmptyAndFailedListsShowTheirPanels) {
  {
    SalesHistoryRig rig;
    // 30 hours before noon is 06:00 on the day before, outside the range the screen opens with.
    // The page holds a sale, yet the list has no row to show.
    rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 10000, "completed", 30)}));
    rig.open();
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed<EmptyState>(QStringLiteral("sales-empty-state")).isEmpty(); }));
    EmptyState *panel = rig.visibleNamed<EmptyState>(QStringLiteral("sales-empty-state")).value(0);
    EXPECT_EQ(panel->setup().title, QStringLiteral("No sales in range"));
    EXPECT_NE(panel->actionButton(), nullptr);
    EXPECT_EQ(rig.find(QStringLiteral("sales-end-of-list")), nullptr) << "no footer without rows";
  }
  {
    SalesHistoryRig rig;
    // The failure is queued first and answers the opening; the good page after it is there for the
    // retry.
    rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"), test::LoopbackHttpResponse::json(500, "{}"));
    rig.answer(pageJson({saleJson(QStringLiteral("sal_9"), 10000)}));
    rig.open();
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed<EmptyState>(QStringLiteral("sales-error-state")).isEmpty(); }));
    EmptyState *panel = rig.visibleNamed<EmptyState>(QStringLiteral("sales-error-state")).value(0);
    EXPECT_EQ(panel->setup().title, QStringLiteral("Network unreachable. Showing cached data."));
    panel->actionButton()->click();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("sale-tile-sal_9")) != nullptr; }));
    EXPECT_EQ(rig.listRequests().size(), 2);
  }
}

// A language switched while the list is open, on its rows and on a search that found nothing: no English text
// is left where the page has a Bengali one, the search stays as typed, and nothing is asked of the server again.
TEST(SalesHistoryScreen, ALanguageSwitchTurnsTheOpenListBengali) {
  // The locale belongs to the whole process, so it is put back however the test ends; otherwise
  // later tests would start in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    const char *search;  // typed after the first page, answered by an empty page
  } cases[] = {{"rows", ""}, {"search without match", "12"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    const QString search = QString::fromLatin1(c.search);
    // Opens the list, brings it to the state of the case and returns the texts on show. It uses
    // EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    const auto opened = [&](SalesHistoryRig &rig, bool bengali) {
      Json refunded = saleJson(QStringLiteral("sal_1024"), 100000);
      refunded["refunded_amount_minor"] = 20000;
      rig.answer(pageJson({refunded, saleJson(QStringLiteral("sal_7"), 50000, "voided")}));
      rig.open({900, 760}, bengali);
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 2; }));
      if (!search.isEmpty()) {
        // Queued only once the first page is on screen, so it can answer nothing but the search.
        rig.answer(pageJson({}));
        QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sales-search-field")), search);
        rig.timers.advance(std::chrono::milliseconds(300));
        EXPECT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed<EmptyState>(QStringLiteral("sales-empty-state")).isEmpty(); }));
      }
      return test::settledTextsIn(rig.window());
    };
    // Two rigs opened afresh, one in each language, show what the page should say. The third is
    // opened in English and switched while open, then compared with both.
    SalesHistoryRig english;
    const QSet<QString> englishTexts = opened(english, false);
    SalesHistoryRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    SalesHistoryRig rig;
    opened(rig, false);
    const qsizetype asked = rig.listRequests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check itself: given the English texts as if the switch had changed nothing,
    // the helper must report some as left over.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("sales-search-field"))->text(), search);
    EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("sales-search-field"))->placeholderText(),
              QStringLiteral("বিক্রয় নম্বর / ক্যাশিয়ার / গ্রাহক খুঁজুন"));
    EXPECT_EQ(rig.listRequests().size(), asked) << "nothing is asked again";
    // RestoreLocale acts only at the end of the test, so the next case needs English set back
    // here.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
