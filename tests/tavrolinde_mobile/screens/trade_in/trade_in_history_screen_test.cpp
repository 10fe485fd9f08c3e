// The buyback history driven by its keys: the search text and the NID that exclude each other, the blank
// search and "Clear filters", the Dhaka calendar-day range and its long press, a branch no longer listed,
// the rows' lines and labels, paging near the end, the CSV export and its failures, the reprint's busy mark
// and the rows that open their intake.
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen.h"
#include "tests/tavrolinde_mobile/screens/trade_in/buyback_history_rig.h"
#include "tests/tavrolinde_mobile/screens/trade_in/paged_list_scroll.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include "tavrolinde_mobile/src/widgets/painted_text_block.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_history_screen_test {

// QUrl::FullyDecoded turns percent escapes back into characters, so the expectations can be
// written as plain text. A key that is not in the query gives an empty string, the same as a key
// with an empty value, which is why the tests ask hasQueryItem when a parameter must be absent.
QString queryValue(const QUrlQuery &query, const char *key) { return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); }

// The steps build on one another: each submission is awaited by the next value of listRequests, so
// queries.last() is the query that submission sent, and a filter left over from the step before
// would show in it.
TEST(TradeInHistoryFilters, TextAndNidExcludeEachOtherAndBlankClears) {
  BuybackRig rig;
  rig.rows = {buybackJson("bb_1")};
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 1; }));
  rig.type(QStringLiteral("payouts-nid-input"), QStringLiteral("1990123456789"));
  rig.click(QStringLiteral("payouts-nid-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 2; }));
  EXPECT_EQ(queryValue(rig.queries.last(), "nid"), QStringLiteral("1990123456789"));
  EXPECT_TRUE(rig.visible(QStringLiteral("payouts-filters-clear")));

  // The NID filter from the step before is still set here, so this search has to replace it. The
  // spaces around the word are trimmed before it is sent, and Return submits as the button does.
  // The NID has to go from three places: the query, its text field and the provider's filters.
  rig.type(QStringLiteral("payouts-search-input"), QStringLiteral("  Galaxy "));
  QTest::keyClick(rig.edit(QStringLiteral("payouts-search-input")), Qt::Key_Return);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 3; }));
  EXPECT_EQ(queryValue(rig.queries.last(), "q"), QStringLiteral("Galaxy"));
  EXPECT_FALSE(rig.queries.last().hasQueryItem(QStringLiteral("nid")));
  EXPECT_TRUE(rig.edit(QStringLiteral("payouts-nid-input"))->text().isEmpty());
  EXPECT_EQ(rig.container->read(tradeInListProvider).filters.nid, std::nullopt);

  rig.type(QStringLiteral("payouts-nid-input"), QStringLiteral("42"));
  rig.click(QStringLiteral("payouts-nid-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 4; }));
  EXPECT_TRUE(rig.edit(QStringLiteral("payouts-search-input"))->text().isEmpty());
  EXPECT_EQ(rig.container->read(tradeInListProvider).filters.q, std::nullopt);

  // The search field is already empty, cleared by the NID submission above, and the NID field now
  // holds spaces. Submitting the blank search still sends a request, because the active NID filter
  // "42" has to be dropped. With no filter left, the clear button goes too.
  rig.edit(QStringLiteral("payouts-nid-input"))->setText(QStringLiteral("   "));
  rig.click(QStringLiteral("payouts-search-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 5; }));
  EXPECT_TRUE(rig.container->read(tradeInListProvider).filters.isEmpty());
  EXPECT_FALSE(rig.visible(QStringLiteral("payouts-filters-clear")));
}

TEST(TradeInHistoryFilters, TheSameDayTwiceIsThatWholeDhakaDayAndLongPressClearsOneBound) {
  BuybackRig rig;
  // This picker answers at once with 14 December 2026 whatever range it is offered, so both date
  // fields receive the same day without a panel being opened.
  TradeInPayoutsFilterBar::setDatePicker([](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> { co_return QDate(2026, 12, 14); });
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 1; }));
  auto *from = rig.find<TradeInDateField>(QStringLiteral("payouts-from"));
  // The count must stay at 1: clearing a bound that has no value may not reload the list.
  from->clearByLongPress();  // nothing set: nothing happens
  rig.settle();
  EXPECT_EQ(rig.listRequests(), 1);
  rig.click(QStringLiteral("payouts-from"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 2; }));
  rig.click(QStringLiteral("payouts-to"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 3; }));
  // Dhaka is six hours ahead of UTC, so 14 December there starts at 18:00 UTC on the 13th and its
  // last second, 23:59:59, is 17:59:59 UTC on the 14th. Both ends belong to the range: "to" minus
  // "from" is 86399 seconds. A "to" taken as the start of the day would leave a range of a single
  // second.
  EXPECT_EQ(queryValue(rig.queries.last(), "from").toLongLong(), QDateTime(QDate(2026, 12, 13), QTime(18, 0), Qt::UTC).toSecsSinceEpoch());
  EXPECT_EQ(queryValue(rig.queries.last(), "to").toLongLong(), QDateTime(QDate(2026, 12, 14), QTime(17, 59, 59), Qt::UTC).toSecsSinceEpoch());
  EXPECT_EQ(from->accessibleName(), QStringLiteral("2026-12-14")) << "the Dhaka day picked, on any machine";
  // A right click clears the one bound it lands on. The reload that follows must still carry
  // "from", so the two bounds are held apart from each other.
  QTest::mouseClick(rig.find<TradeInDateField>(QStringLiteral("payouts-to")), Qt::RightButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 4; }));
  EXPECT_FALSE(rig.queries.last().hasQueryItem(QStringLiteral("to")));
  EXPECT_TRUE(rig.queries.last().hasQueryItem(QStringLiteral("from")));
  // setDatePicker is static, so the picker set above outlives this rig. The real panel is put back
  // for the tests that run later in the same process.
  TradeInPayoutsFilterBar::setDatePicker([](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  });
}

TEST(TradeInHistoryFilters, ABranchNoLongerListedStillFiltersAndShowsAllBranches) {
  BuybackRig rig;
  rig.showHistory();
  // The branches arrive after the screen is shown. Waiting for three entries makes sure that index
  // 2, chosen at the end as brn_2, exists.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QComboBox>(QStringLiteral("payouts-branch-dropdown"))->count() == 3; }));
  // The filter is applied through the notifier because the dropdown has no entry for this branch
  // to click. The combo then falls back to the text "All branches" while the request still carries
  // brn_closed: what is shown and what is filtered differ on purpose in this case.
  TradeInHistoryFilters gone;
  gone.branchId = QStringLiteral("brn_closed");
  test::awaitTask(rig.container->notifier(tradeInListProvider).applyFilters(gone));
  rig.settle();
  auto *combo = rig.find<QComboBox>(QStringLiteral("payouts-branch-dropdown"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("All branches"));
  EXPECT_EQ(queryValue(rig.queries.last(), "branch_id"), QStringLiteral("brn_closed"));
  // setCurrentIndex emits currentIndexChanged but not activated, which Qt keeps for a choice made
  // by the user. The signal is emitted by hand so the screen reacts as it would to a real pick.
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  ASSERT_TRUE(rig.settleUntil([&] { return queryValue(rig.queries.last(), "branch_id") == QStringLiteral("brn_2"); }));
}

// The rows name the five grades in the history's own words, in both languages; anything else gives no line.
TEST(TradeInHistoryRows, ConditionLabelsInBothLanguages) {
  // The Bengali labels are UTF-8 literals and are read with fromUtf8; fromLatin1 would turn every
  // byte into a character of its own. The grade codes are plain ASCII, so fromLatin1 does for
  // them.
  const struct {
    const char *grade;
    const char *english;
    const char *bengali;
  } cases[] = {{"brand_new", "Brand new", "নতুন"},  {"like_new", "Like new", "প্রায় নতুন"}, {"grade_a", "Grade A", "গ্রেড এ"},
               {"grade_b", "Grade B", "গ্রেড বি"}, {"grade_c", "Grade C", "গ্রেড সি"}};
  for (const auto &c : cases) {
    const QString grade = QString::fromLatin1(c.grade);
    EXPECT_EQ(tradeInHistoryConditionLabel(grade, false), std::optional<QString>(QString::fromUtf8(c.english))) << c.grade;
    EXPECT_EQ(tradeInHistoryConditionLabel(grade, true), std::optional<QString>(QString::fromUtf8(c.bengali))) << c.grade;
  }
  // The codes are matched with their case: "Grade_A" is not "grade_a". An unknown code and an
  // absent one both give nullopt rather than an empty string, so a row can leave the line out
  // instead of painting a blank one.
  EXPECT_EQ(tradeInHistoryConditionLabel(QStringLiteral("Grade_A"), true), std::nullopt);
  EXPECT_EQ(tradeInHistoryConditionLabel(std::nullopt, false), std::nullopt);
}

TEST(TradeInHistoryRows, LinesLabelsAndWhichRowsOpen) {
  BuybackRig rig;
  // The first row has a value for each optional line and an intake to open. The second has no
  // codes and no intake, a grade outside the known five and a null payout method, so it shows what
  // a row falls back to.
  rig.rows = {buybackJson("bb_1", Json{{"imei", "490154203237518"}, {"serial_no", "R58N"}, {"payout_method", "bank_transfer"},
                                       {"condition_grade", "like_new"}, {"intake_id", "tin_1"}}),
              buybackJson("bb_2", Json{{"condition_grade", "mint"}, {"payout_method", nullptr}})};
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-row-bb_2")) != nullptr; }));
  QWidget *first = rig.visible(QStringLiteral("buyback-row-bb_1"));
  QWidget *second = rig.visible(QStringLiteral("buyback-row-bb_2"));
  // The rows paint their texts: the name and the lines present, then the amount over the payout method.
  const auto lines = [](QWidget *row, const char *key) {
    // A row without the named block gives an empty list, so the comparisons below fail with a
    // readable difference instead of following a null pointer.
    QStringList shown;
    if (auto *block = row->findChild<PaintedTextBlock *>(QString::fromLatin1(key))) {
      for (int i = 0; i < block->lineCount(); ++i) shown << block->lineText(i);
    }
    return shown;
  };
  const QStringList firstTexts = lines(first, "buyback-row-texts");
  // The size is asserted before at(1) and at(2), since reading past the end of the list would
  // abort the whole test program.
  ASSERT_EQ(firstTexts.size(), 3);
  EXPECT_EQ(firstTexts.at(1), QStringLiteral("IMEI: 490154203237518  ·  Serial: R58N"));
  EXPECT_EQ(firstTexts.at(2), QStringLiteral("Like new"));
  // Both rows keep the model that buybackJson gives by default, so the first row's name line is
  // also the one line expected of the second. "mint" must not be shown as it came from the server.
  EXPECT_EQ(lines(second, "buyback-row-texts"), QStringList{firstTexts.at(0)}) << "neither codes nor a grade outside the five";
  // The amounts are held in minor units, a hundred to the taka: 3800000 is painted as "Tk 38,000".
  // The payout method follows as a second line, and a null method still gets a word, "Unknown", so
  // that line does not disappear.
  EXPECT_EQ(lines(first, "buyback-row-payout"), (QStringList{QStringLiteral("Tk 38,000"), QStringLiteral("Bank")}));
  EXPECT_EQ(lines(second, "buyback-row-payout"), (QStringList{QStringLiteral("Tk 38,000"), QStringLiteral("Unknown")}));
  EXPECT_TRUE(first->findChild<QLabel *>(QStringLiteral("buyback-row-chevron")));
  EXPECT_FALSE(second->findChild<QLabel *>(QStringLiteral("buyback-row-chevron")));
  auto *payout = first->findChild<PaintedTextBlock *>(QStringLiteral("buyback-row-payout"));
  // The width is measured in the bold body font. A block narrower than the text's advance would
  // have to wrap or cut the amount.
  EXPECT_GE(payout->width(), QFontMetrics(kitFont(kitTextTheme().bodyMedium, QFont::Bold)).horizontalAdvance(QStringLiteral("Tk 38,000")))
      << "the amount on one line";

  // The row without an intake is clicked first, while the history is still on screen; the click on
  // the other row navigates away. The location must still be the starting one after the first
  // click, and the second must lead to the intake named by the row's intake_id.
  QTest::mouseClick(second, Qt::LeftButton);
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/today"));
  QTest::mouseClick(first, Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/trade-in/intakes/tin_1"); }));
}

TEST(TradeInHistoryRows, TheReprintsBusyMarkStopsBeforeTheDialog) {
  BuybackRig rig;
  rig.rows = {buybackJson("bb_1", Json{{"intake_id", "tin_slow"}})};
  // The intake's answer is held back by 300 milliseconds so that the busy mark stays up long
  // enough to be seen between the click and the preview.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/tin_slow"),
                   historyData(Json{{"id", "tin_slow"}, {"model_name", "Detail model"}}).withDelay(300));
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-row-reprint-bb_1")) != nullptr; }));
  rig.click(QStringLiteral("buyback-row-reprint-bb_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-row-busy-bb_1")) != nullptr; }));
  // The mark takes the place of the printer button while the intake is fetched, so a second
  // reprint of the same row cannot be started by clicking there.
  EXPECT_FALSE(rig.visible(QStringLiteral("buyback-row-reprint-bb_1")));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-preview")) != nullptr; }));
  // The preview is open at this point. A mark that lasted until the dialog closed would still be
  // turning behind it, so it has to end when the fetch does.
  EXPECT_FALSE(rig.visible(QStringLiteral("buyback-row-busy-bb_1")));
  // "Detail model" occurs in the intake's answer and not in the row, which shows that the voucher
  // is built from what was fetched.
  EXPECT_TRUE(rig.textOf(QStringLiteral("buyback-voucher-preview")).contains(QStringLiteral("Detail model")));
}

// The pointer on a row that opens its intake: on the printer it reprints and stays, anywhere else it opens.
TEST(TradeInHistoryRows, APointerOnTheReprintOfARowThatOpensReprints) {
  BuybackRig rig;
  rig.rows = {buybackJson("bb_1", Json{{"intake_id", "tin_1"}})};
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/tin_1"), historyData(Json{{"id", "tin_1"}, {"model_name", "Detail model"}}));
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-row-reprint-bb_1")) != nullptr; }));
  QWidget *reprint = rig.visible(QStringLiteral("buyback-row-reprint-bb_1"));
  QWidget *window = rig.window();
  // QTest::mouseClick on a widget hands the event straight to that widget, even if another one
  // covers it. The button's centre is therefore translated into window coordinates, so the click
  // goes through the same hit test as a real pointer and can show whether the row or the button
  // receives it.
  const QPoint at = reprint->mapTo(window, reprint->rect().center());
  // Through the window, as the pointer's press is found its widget.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-voucher-preview")) != nullptr; }));
  EXPECT_NE(rig.router->location(), QStringLiteral("/home/trade-in/intakes/tin_1"));
}

TEST(TradeInHistoryList, EmptyErrorAndOneLoadNearTheEnd) {
  BuybackRig rig;
  // The failure is switched on before the screen is shown, so the very first page fails and there
  // are no earlier rows to fall back on.
  rig.failList = true;
  rig.showHistory();
  // A 500 is asked again after back-offs on the rig's fake timers before the list gives up.
  bool failed = false;
  // Each round first lets pending work settle for a moment and then moves the fake clock on by one
  // second. The back-offs may therefore take up to twenty seconds of fake time without the test
  // waiting that long in reality.
  for (int i = 0; i < 20 && !failed; ++i) {
    failed = rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-error")) != nullptr; }, 300);
    if (!failed) rig.timers.advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(failed) << "a failed first page must not leave the spinner turning";
  QWidget *error = rig.visible(QStringLiteral("payouts-error"));
  EXPECT_EQ(error->findChild<QLabel *>(QStringLiteral("empty-state-message"))->text(), QStringLiteral("Server is down"));
  EXPECT_FALSE(rig.visible(QStringLiteral("payouts-loading")));
  rig.failList = false;
  // The 120 rows have to fill at least two whole pages, because the test later expects exactly
  // twice kPageSize rows to be shown.
  for (int i = 0; i < 120; ++i) rig.rows.push_back(buybackJson("bb_" + std::to_string(i)));
  const int beforeRetry = rig.listRequests();
  rig.click(QStringLiteral("payouts-error"));  // nothing: the retry is the action button
  EXPECT_EQ(rig.listRequests(), beforeRetry);
  QTest::mouseClick(error->findChild<QPushButton *>(QStringLiteral("empty-state-action")), Qt::LeftButton);
  auto *screen = rig.find<TradeInHistoryScreen>(QStringLiteral("trade-in-history-screen"));
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownRowCount() == TradeInHistoryController::kPageSize; }));
  // The count is taken after the first page is in. The probe below recognises the request for the
  // next page as anything above it, and the end of the scrolling part expects exactly one more.
  const int before = rig.listRequests();
  // The next page is held until the scrolls below have found it loading: a set delay ran out first on a busy
  // machine.
  const auto held = test::LoopbackHttpGate::create();
  rig.holdListBy(held);
  QScrollBar *bar = rig.find<QScrollArea>(QStringLiteral("payouts-list"))->verticalScrollBar();
  // The rows are laid out on a later turn of the event loop; until then the list has nothing to scroll.
  ASSERT_TRUE(rig.settleUntil([&] { return bar->maximum() > TradeInHistoryScreen::kLoadMoreDistance; }));
  EXPECT_LT(screen->madeRowCount(), TradeInHistoryController::kPageSize) << "rows below the view wait until it reaches them";
  // The probe hands the scroll helper the bar and three readings taken afresh at each call: rows
  // shown, row widgets made, and whether the next page has been asked for. The last compares with
  // the count saved above, so the retry and the first page do not count.
  const PagedListProbe probe{bar, [&] { return screen->shownRowCount(); }, [&] { return screen->madeRowCount(); },
                             [&] { return rig.listRequests() > before; }};
  ASSERT_TRUE(scrollsToNextPage(rig, probe, 60, TradeInHistoryScreen::kLoadMoreDistance));
  // The second page is still held by the gate, so this scroll to the end meets a load in progress.
  // Releasing the gate first would let the page arrive, and the scroll could then rightly ask for
  // a third one.
  bar->setValue(bar->maximum());  // again while the page loads
  held->release();
  ASSERT_TRUE(rig.settleUntil([&] { return screen->shownRowCount() == 2 * TradeInHistoryController::kPageSize; }));
  // The scrolls near the end and the one made during the load share a single request. A second one
  // would fetch the same page twice or skip ahead.
  EXPECT_EQ(rig.listRequests(), before + 1);

  // Two pages are on screen when the refresh finds no rows, so the empty state has to replace rows
  // already shown, not just appear on a fresh screen.
  rig.rows.clear();
  test::awaitTask(rig.container->notifier(tradeInListProvider).refresh());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-empty")) != nullptr; }));
}

TEST(TradeInHistoryExport, ExactBytesOverThreePagesAndItsFailures) {
  BuybackRig rig;
  // The first rows carry the values that need care in a CSV: a name that starts like a formula, a
  // timestamp, and a name with a comma and quotes. The rest bring the total to 1201, enough for
  // the export to need three pages.
  rig.rows.push_back(buybackJson("bb_0", Json{{"seller_name", "=cmd"}, {"buyback_no", "BB-1"}, {"acquired_at", 1765756800}}));
  rig.rows.push_back(buybackJson("bb_1", Json{{"seller_name", "Rahim, \"Uddin\""}}));
  for (int i = 2; i < 1201; ++i) rig.rows.push_back(buybackJson("bb_" + std::to_string(i)));
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 1; }));
  const QString saved = rig.folder.filePath(QStringLiteral("buyback-payouts-20261214.csv"));
  rig.dialogs->saveFolder = rig.folder.path();
  bool exportingWhileSaving = true;
  // The callback runs during the save step and records whether the export button is visible then.
  // The spinner takes the button's place while the pages are read, and it must be gone before the
  // user is asked where to save.
  rig.dialogs->whileSaving = [&] { exportingWhileSaving = rig.button(QStringLiteral("payouts-export-csv"))->isVisible(); };
  // The export's first page is held, so its ring is seen while it reads however fast the answers come.
  const auto exportHeld = test::LoopbackHttpGate::create();
  rig.holdListBy(exportHeld);
  rig.click(QStringLiteral("payouts-export-csv"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-export-spinner")) != nullptr; }));
  exportHeld->release();
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(saved); }));
  EXPECT_TRUE(exportingWhileSaving) << "the button is back before the save dialog";
  EXPECT_EQ(rig.dialogs->lastOfferedName(), QStringLiteral("buyback-payouts-20261214.csv"));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  ASSERT_EQ(lines.size(), 1203);  // header, 1201 rows, the empty text after the last line feed
  EXPECT_EQ(lines.at(0), QByteArray("buyback_no,buyback_id,product_unit_id,model_name,variant_label,serial_no,imei,condition_grade,payout_minor,"
                                    "payout_method,unit_status,intake_no,customer_name,customer_id,branch_id,acquired_at"));
  // The name "=cmd" gets a leading apostrophe, so a spreadsheet takes it as text and not as a
  // formula. The payout stays in minor units, unlike on the screen, and acquired_at, 1765756800
  // seconds, is written as the UTC time 2025-12-15T00:00:00.000Z.
  EXPECT_EQ(lines.at(1), QByteArray("BB-1,bb_0,,Galaxy S21,,,,,3800000,cash,,,'=cmd,,,2025-12-15T00:00:00.000Z"));
  // A value without data leaves its column empty, so this row starts with a comma and still has
  // sixteen columns. The name contains a comma, so it is put in quotes, and the quotes inside it
  // are doubled.
  EXPECT_EQ(lines.at(2), QByteArray(",bb_1,,Galaxy S21,,,,,3800000,cash,,,\"Rahim, \"\"Uddin\"\"\",,,"));
  // One request filled the screen and three read the pages of the export. The export reads the
  // whole list again rather than writing out the rows already shown.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/trade-ins")), 1 + 3);

  // A file that cannot be written is a failure, not a success.
  rig.dialogs->saveFolder = rig.folder.filePath(QStringLiteral("missing"));  // a folder that is not there
  rig.dialogs->whileSaving = nullptr;
  rig.click(QStringLiteral("payouts-export-csv"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not export CSV"); }));
}

TEST(TradeInHistoryExport, AFailedFetchIsToldWithoutItsText) {
  BuybackRig rig;
  rig.showHistory();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.listRequests() == 1; }));
  // The failure is switched on after the list has loaded, so the export's own fetch is what fails.
  // The server's message must not reach the snack bar, and the empty offered name shows that no
  // save was proposed for an incomplete file.
  rig.failList = true;
  rig.click(QStringLiteral("payouts-export-csv"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Could not export CSV"); }));
  EXPECT_TRUE(rig.dialogs->lastOfferedName().isEmpty());
}

// The trade-in pages, each opened in English, then switched to Bengali while open: no English text is left
// where the page has a Bengali one (labels, buttons, hints and the painted rows), what was loaded stays, and
// nothing is asked of the server again.
template <class Rig>
void expectFollowsALanguageSwitch(const std::function<void(Rig &, bool bengali)> &open, const std::function<bool(Rig &)> &ready) {
  // The app's locale is global, so it is put back in a destructor, which also runs if the function
  // is left early. Being declared before the rigs, it is destroyed after them, and no page is
  // still open when the locale changes back.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto texts = [](Rig &rig) {
    // Two sources are joined because the painted rows draw their text themselves and hold no label
    // to read; looking at widgets alone would miss them.
    QSet<QString> all = test::settledTextsIn(rig.window());
    all.unite(test::paintedTextsIn(rig.window()));
    return all;
  };
  const auto opened = [&](Rig &rig, bool bengali) {
    open(rig, bengali);
    EXPECT_TRUE(rig.settleUntil([&] { return ready(rig); }));
    return texts(rig);
  };
  // These two sets are the references: the page opened in English and the same page opened in
  // Bengali. Each comes from a rig in its own block, which is gone before the next opens, so
  // nothing carries over between the languages.
  QSet<QString> english, bengali;
  {
    Rig rig;
    english = opened(rig, false);
  }
  {
    Rig rig;
    bengali = opened(rig, true);
  }
  Rig rig;
  opened(rig, false);
  // The request count is taken once the page is ready and before the switch, so whatever is asked
  // from here on was caused by the change of language.
  const int asked = rig.server.requestCount();
  setAppLocale(localeOf(AppLanguage::bn));
  // The result of this wait is not used: if English text remains, the check further down fails and
  // lists it.
  rig.settleUntil([&] { return test::englishLeftAfterSwitch(english, bengali, texts(rig)).isEmpty(); });
  // This waits for something that must not happen. A request sent on a later turn of the event
  // loop would slip past a count compared straight after the switch.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount() > asked; }, 60)) << "the switch asked again";
  // The English texts are compared as if they were the switched page and must give a non-empty
  // list. If they gave none, the check after it would pass on any page and prove nothing.
  EXPECT_FALSE(test::englishLeftAfterSwitch(english, bengali, english).isEmpty()) << "the page says something in English";
  const QStringList left = test::englishLeftAfterSwitch(english, bengali, texts(rig));
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(ready(rig)) << "what was shown is still there";
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
}

TEST(TradeInLiveLanguage, EveryTradeInPageTurnsBengaliWhileOpen) {
  const Json row = buybackJson("bb_1", Json{{"imei", "490154203237518"}, {"payout_method", "bank_transfer"}, {"condition_grade", "like_new"},
                                            {"intake_id", "tin_1"}, {"branch_id", "brn_1"}});
  // The pages use two different rig types, so each is wrapped in a function without arguments,
  // which lets them share one table and one loop.
  const struct {
    const char *name;
    std::function<void()> run;
  } pages[] = {
      {"buyback history with its rows",
       [&] {
         expectFollowsALanguageSwitch<BuybackRig>(
             [&](BuybackRig &rig, bool bn) {
               rig.rows = {row};
               rig.showHistory(bn);
             },
             [](BuybackRig &rig) { return rig.visible(QStringLiteral("buyback-row-bb_1")) != nullptr; });
       }},
      {"buyback history, empty",
       [&] {
         expectFollowsALanguageSwitch<BuybackRig>([](BuybackRig &rig, bool bn) { rig.showHistory(bn); },
                                                  [](BuybackRig &rig) { return rig.visible(QStringLiteral("payouts-empty")) != nullptr; });
       }},
      {"an intake",
       [&] {
         expectFollowsALanguageSwitch<BuybackRig>(
             [](BuybackRig &rig, bool bn) {
               rig.details["tin_1"] = Json{{"id", "tin_1"}, {"intake_no", "TI-000101"}, {"buyback_no", "BB-000101"},
                                           {"condition_grade", "like_new"}, {"payout_method", "cash"}, {"payout_minor", 3800000},
                                           {"customer_name", "রহিম উদ্দিন"}, {"model_name", "Galaxy S21"}};
               rig.showDetail(QStringLiteral("tin_1"), bn);
             },
             [](BuybackRig &rig) { return rig.visible(QStringLiteral("intake-detail-content")) != nullptr; });
       }},
      {"the used-device sellers",
       [&] {
         expectFollowsALanguageSwitch<TradeInRig>(
             [](TradeInRig &rig, bool bn) {
               Json items = Json::array({Json{{"seller_key", "sk_1"}, {"seller_name", "Rahim"}, {"seller_phone", "01711000001"},
                                              {"intake_count", 2}, {"total_payout_minor", 1250000}, {"last_intake_at", 1765700000}}});
               rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"),
                                dataAnswer(Json{{"items", items}, {"totals", Json{{"count", 1}}}}));
               rig.showSellers(bn);
             },
             [](TradeInRig &rig) { return rig.visible(QStringLiteral("seller-row-sk_1")) != nullptr; });
       }},
  };
  for (const auto &page : pages) {
    // The checks sit in a shared template and report the same lines for each page; the trace adds
    // the page's name to a failure.
    SCOPED_TRACE(page.name);
    page.run();
  }
}

}  // namespace trade_in_history_screen_test
}  // namespace tavro::trade_in_test
