// The filter sheet opened from the sales list: custom days as Dhaka days round trip through the filter,
// Reset, the cashier list, and what each choice does to the list (a payment method loads nothing; custom
// days hide the day chips). And the list loading afresh after a refund starts the history again.
#include "tests/support/find_named.h"
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"

#include "tavrolinde_mobile/src/screens/sales/sales_filter_sheet_p.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

namespace tavro::sales_history_screen_test {
namespace {

// Answers the date picker with the days queued here, in order.
class PickedDays {
 public:
  // The picker is set for the whole SalesFilterSheet class and keeps a pointer to this object, so
  // the object must stay where it is until its destructor has replaced the picker. An empty queue
  // gives back no day. The allowed range passed by the sheet is ignored.
  PickedDays() {
    SalesFilterSheet::setDatePicker([this](QWidget *, QDate initial, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
      // Noted before a day is taken from the queue, so an opening that yields no day is recorded
      // too.
      initials.push_back(initial);
      std::optional<QDate> day;
      if (!days.empty()) {
        day = days.front();
        days.pop_front();
      }
      co_return day;
    });
  }
  // Puts the real date panel back. Otherwise later tests would call a picker that points to a
  // destroyed object.
  ~PickedDays() {
    SalesFilterSheet::setDatePicker([](QWidget *context, QDate initial, QDate first, QDate last) {
      return showDatePickerPanel(context, initial, first, last);
    });
  }
  std::deque<QDate> days;
  std::vector<QDate> initials;
};

SalesFilter currentFilter(SalesHistoryRig &rig) { return rig.container->read(salesHistoryControllerProvider).filter; }

// ASSERT leaves just this helper when it fails, and the calling test runs on. inSheet then returns
// null for whatever the test looks up next.
void openSheet(SalesHistoryRig &rig) {
  QTest::mouseClick(rig.find<QToolButton>(QStringLiteral("sales-filter-button")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("sales-filter-sheet")).isEmpty(); }));
}

// Searches below the visible sheet, so a widget with the same key elsewhere in the window is not
// picked up. Returns null when no sheet is open, so openSheet has to come first.
template <class W = QWidget>
W *inSheet(SalesHistoryRig &rig, const char *key) {
  QWidget *sheet = rig.visibleNamed(QStringLiteral("sales-filter-sheet")).value(0);
  return sheet ? test::findNamed<W>(sheet, QString::fromLatin1(key)) : nullptr;
}

// Waits until the sheet has gone, then settles once more so that the new filter has reached the
// list before a test reads the filter or counts requests.
void apply(SalesHistoryRig &rig) {
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-filter-apply-button"), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sales-filter-sheet")).isEmpty(); }));
  rig.settle();
}

TEST(SalesFilterSheet, PickedDaysAreDhakaDaysThatComeBackAsPicked) {
  // Declared before the rig so that it is destroyed after it: the sheet can use the picker for as
  // long as the rig lives.
  PickedDays picker;
  SalesHistoryRig rig;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 1000)}));
  // The second page answers the load that the picked days cause. Its sale is 24 * 9 hours old,
  // which from 15 January is 6 January, inside the picked days.
  rig.answer(pageJson({saleJson(QStringLiteral("sal_2"), 1000, "completed", 24 * 9)}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 1; }));
  EXPECT_EQ(rig.find(QStringLiteral("sales-app-bar-bottom"))->height(), 116);
  openSheet(rig);
  // Taken in order: the click on the from button gets 5 January and the click on the to button
  // gets 7 January.
  picker.days = {QDate(2025, 1, 5), QDate(2025, 1, 7)};
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-from-date"), Qt::LeftButton);
  rig.settle();
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-to-date"), Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(picker.initials.front(), QDate(2025, 1, 15)) << "an empty day opens at today";
  apply(rig);
  const SalesFilter first = currentFilter(rig);
  ASSERT_TRUE(first.from && first.to);
  // Dhaka is six hours ahead of UTC, so 5 January begins there at 18:00 UTC on 4 January.
  EXPECT_EQ(*first.from, QDateTime(QDate(2025, 1, 4), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  // The range runs to the end of the last picked day. The 5th, 6th and 7th make three full days,
  // 259,200 seconds, not the two days between the picked dates.
  EXPECT_EQ(*first.to - *first.from, 3 * 24 * 3600);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 2; }));
  EXPECT_EQ(rig.listRequests().last().query.queryItemValue(QStringLiteral("from")), QString::number(*first.from));
  EXPECT_FALSE(rig.find(QStringLiteral("sales-range-chips"))->isVisibleTo(rig.window()));
  // The bar shrinks from 116 to 64 because the row of day chips is hidden while custom days are
  // set.
  EXPECT_EQ(rig.find(QStringLiteral("sales-app-bar-bottom"))->height(), 64);

  openSheet(rig);
  EXPECT_EQ(inSheet<QPushButton>(rig, "sales-from-date")->toolTip(), QStringLiteral("From: Jan 5, 2025"));
  // The stored end is where 8 January begins in Dhaka, but the button must show the 7th, the day
  // that was picked.
  EXPECT_EQ(inSheet<QPushButton>(rig, "sales-to-date")->toolTip(), QStringLiteral("To: Jan 7, 2025"));
  apply(rig);
  // Applying without a change must give an equal filter. If the end day moved by one on each round
  // trip, this comparison and the request count below would catch it.
  EXPECT_EQ(currentFilter(rig), first);
  EXPECT_EQ(rig.listRequests().size(), 2) << "the same criteria load nothing again";

  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sales-clear-filters-button")), Qt::LeftButton);
  rig.settle();
  EXPECT_TRUE(rig.find(QStringLiteral("sales-range-chips"))->isVisibleTo(rig.window()));
  EXPECT_EQ(rig.find(QStringLiteral("sales-app-bar-bottom"))->height(), 116);
}

TEST(SalesFilterSheet, OneDayIsTwentyFourHoursAndResetKeepsOnlyTheSearch) {
  PickedDays picker;
  SalesHistoryRig rig;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 1000)}));
  rig.answer(pageJson({}));
  rig.answer(pageJson({}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 1; }));
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sales-search-field")), QStringLiteral("7"));
  // The search field waits before it passes its text on. The rig's timers are moved by hand, so no
  // real time is spent.
  rig.timers.advance(std::chrono::milliseconds(300));
  rig.settle();
  openSheet(rig);
  // The same day for both ends must still cover the whole day, 86,400 seconds, and not an empty
  // range.
  picker.days = {QDate(2025, 1, 10), QDate(2025, 1, 10)};
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-from-date"), Qt::LeftButton);
  rig.settle();
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-to-date"), Qt::LeftButton);
  rig.settle();
  QTest::mouseClick(inSheet<QWidget>(rig, "sales-status-voided"), Qt::LeftButton);
  apply(rig);
  SalesFilter chosen = currentFilter(rig);
  EXPECT_EQ(*chosen.to - *chosen.from, 24 * 3600);
  EXPECT_EQ(chosen.status, SaleStatus::voided);
  EXPECT_EQ(chosen.searchText, QStringLiteral("7"));

  openSheet(rig);
  EXPECT_TRUE(inSheet<FilterChip>(rig, "sales-status-voided")->isSelectedChip());
  // Reset changes the chips at once and leaves the sheet open. The filter itself is read after
  // Apply.
  QTest::mouseClick(inSheet<QPushButton>(rig, "sales-filter-reset-button"), Qt::LeftButton);
  EXPECT_FALSE(inSheet<FilterChip>(rig, "sales-status-voided")->isSelectedChip());
  apply(rig);
  // Comparing with a default filter plus the search text checks all that the filter's equality
  // covers, so a status or day left behind would show.
  SalesFilter expected;
  expected.searchText = QStringLiteral("7");
  EXPECT_EQ(currentFilter(rig), expected);
}

TEST(SalesFilterSheet, APaymentMethodAloneLightsTheButtonAndLoadsNothing) {
  SalesHistoryRig rig;
  Json card = saleJson(QStringLiteral("sal_1"), 1000);
  // The card chip has to match card_visa, so the method is compared by kind and not by its exact
  // text.
  card["primary_payment_method"] = "card_visa";
  rig.answer(pageJson({card, saleJson(QStringLiteral("sal_2"), 2000)}));
  rig.open();
  // The name ends at the underscore and two tiles are expected, so visibleNamed matches names by
  // their beginning.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 2; }));
  EXPECT_FALSE(rig.find(QStringLiteral("sales-filter-button"))->property("lit").toBool());
  openSheet(rig);
  QTest::mouseClick(inSheet<QWidget>(rig, "sales-payment-card"), Qt::LeftButton);
  apply(rig);
  // The payment method is applied to the sales already loaded. The request count stays at 1 while
  // the visible rows drop from two to one.
  EXPECT_EQ(rig.listRequests().size(), 1);
  EXPECT_TRUE(rig.find(QStringLiteral("sales-filter-button"))->property("lit").toBool());
  const QList<QWidget *> rows = rig.visibleNamed(QStringLiteral("sale-tile-sal_"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.first()->objectName(), QStringLiteral("sale-tile-sal_1"));
}

TEST(SalesFilterSheet, CashiersComeFromTheLoadedSalesSortedInLowerCase) {
  EXPECT_TRUE(salesFilterCashiers({}).isEmpty());
  QList<Sale> sales;
  const auto sale = [&](const char *cashier, std::optional<const char *> name) {
    Sale s;
    s.cashierUserId = QString::fromLatin1(cashier);
    if (name) s.cashierName = QString::fromUtf8(*name);
    sales.append(s);
  };
  // usr_b comes twice with different names, and the first one, bilkis, is kept. usr_z has no name
  // and is listed by its id.
  sale("usr_b", "bilkis");
  sale("usr_a", "Arif");
  sale("usr_b", "Someone else");
  sale("usr_z", std::nullopt);
  sale("usr_c", "Chandra");
  const QList<QPair<QString, QString>> entries = salesFilterCashiers(sales);
  QStringList texts;
  for (const auto &entry : entries) texts.append(entry.second);
  // Plain character order would put bilkis after Chandra, since capitals sort before small
  // letters. Comparing in lower case puts it between Arif and Chandra.
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Arif"), QStringLiteral("bilkis"), QStringLiteral("Chandra"), QStringLiteral("usr_z")}));

  SalesHistoryRig rig;
  rig.answer(pageJson({}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 1; }));
  openSheet(rig);
  auto *box = inSheet<QComboBox>(rig, "sales-cashier-dropdown");
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemText(0), QStringLiteral("All cashiers"));
}

TEST(SalesHistoryScreen, AStartedAgainHistoryLoadsAfresh) {
  SalesHistoryRig rig;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 1000)}));
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 1000), saleJson(QStringLiteral("sal_2"), 2000)}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 1; }));
  // Invalidating drops the controller's state, so the next build asks the server again and takes
  // the second page, which has one sale more.
  rig.container->invalidate(salesHistoryControllerProvider);  // what a queued refund or void does
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 2; }));
  EXPECT_EQ(rig.listRequests().size(), 2);
}

// A refund queued here reaches the server's list only once it is sent: the list is loaded again after the
// drain that sends it, and then shows the sale net of the refund; later drains leave the list alone.
TEST(SalesHistoryScreen, AQueuedRefundShowsOnceTheDrainHasSentIt) {
  SalesHistoryRig rig;
  Json refunded = saleJson(QStringLiteral("sal_1"), 7133);
  refunded["refunded_amount_minor"] = 1902;
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 7133)}));
  rig.answer(pageJson({saleJson(QStringLiteral("sal_1"), 7133)}));  // the refund is still on its way
  rig.answer(pageJson({refunded}));
  rig.open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 1; }));
  rig.container->invalidate(salesHistoryControllerProvider);  // what a queued refund does
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 2; }));
  // The second load must be on screen before the drain is signalled, so that the third request can
  // be put down to the drain.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed(QStringLiteral("sale-tile-sal_")).size() == 1; }));
  // The value has no meaning beyond being different from before: the change tells listeners that a
  // drain has run.
  rig.container->update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests().size() == 3; })) << rig.listRequests().size();
  // The tile shown now, not one of an earlier load that is on its way out.
  const auto tile = [&]() -> QWidget * {
    const QList<QWidget *> shown = rig.visibleNamed(QStringLiteral("sale-tile-sal_1"));
    return shown.isEmpty() ? nullptr : shown.first();
  };
  ASSERT_TRUE(rig.settleUntil([&] { return tile() && tile()->findChild<QWidget *>(QStringLiteral("sale-refund-badge")); }));
  // 7,133 less the refunded 1,902 is 5,231, written as Tk 52.31.
  EXPECT_EQ(tile()->findChild<QLabel *>(QStringLiteral("sale-tile-net"))->text(), QStringLiteral("Tk 52.31"));
  rig.container->update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  // Success here is a wait that runs out: a fourth request gets a short time to appear and must
  // not.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.listRequests().size() > 3; }, 150)) << "a later drain loaded the list again";
  EXPECT_EQ(rig.listRequests().size(), 3);
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
