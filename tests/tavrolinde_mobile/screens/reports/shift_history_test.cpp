// The shift history against a loopback server: paging by cursor, the footer in each of its states, and the
// shift cards' Dhaka date-times.
#include "tests/tavrolinde_mobile/screens/reports/reports_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace tavro::reports_test {
namespace shift_history_test {

// Builds shifts `from` to `from + count - 1`, so pages made with adjoining ranges never share an
// id: (0, 25) ends at shf_24 and (25, 3) begins at shf_25. The index also decides the shape: only
// shift 0 is open, and every index divisible by 3 has no counted amount.
Json shiftsJson(int from, int count) {
  // An explicit array keeps a count of 0 an empty list in the answer; a default Json would go out
  // as null.
  Json items = Json::array();
  for (int i = from; i < from + count; ++i) {
    Json shift{{"id", "shf_" + std::to_string(i)}, {"branch_id", "brn_1"}, {"opened_at", 1772701620 + i * 60},
               {"opening_float_minor", 100000 + i}, {"status", i == 0 ? "open" : "closed"}};
    if (i > 0) shift["closed_at"] = 1772730000 + i * 60;
    // Shift 3 is therefore closed yet never counted, a state the cards have to draw as well.
    if (i % 3 != 0) shift["closing_counted_minor"] = 200000 + i;
    items.push_back(shift);
  }
  return items;
}

class ShiftHistoryTest : public ::testing::Test {
 protected:
  // Held by pointer so that a test can swap in a rig with other options halfway through.
  std::unique_ptr<ReportsRig> rig = std::make_unique<ReportsRig>();
  // Counts the rows visible at this moment, so the tests poll it while a page is still on its way.
  int cards() const { return int(rig->visibleNamed<QWidget>(QStringLiteral("shift-history-row-")).size()); }
  // In order of arrival: pages()[0] is the first page asked for, and reloads and retries are
  // counted too.
  QList<LoopbackHttpRequest> pages() const { return rig->requests("GET", "/api/shifts"); }
};

TEST_F(ShiftHistoryTest, PagesFollowTheCursorUntilTheLastPage) {
  // Answers are taken in order. The first names cursor c2, the second has a null cursor and ends
  // the paging at 25 + 3 = 28 rows.
  rig->server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                      {okData(Json{{"items", shiftsJson(0, 25)}, {"next_cursor", "c2"}}),
                       okData(Json{{"items", shiftsJson(25, 3)}, {"next_cursor", nullptr}})});
  rig->openHistory();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-history-load-more")));
  EXPECT_EQ(cards(), 25);
  EXPECT_EQ(pages()[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("25"));
  EXPECT_FALSE(pages()[0].query.hasQueryItem(QStringLiteral("cursor")));
  EXPECT_FALSE(pages()[0].query.hasQueryItem(QStringLiteral("branch_id")));
  // Two quick presses fetch the page once.
  QAbstractButton *more = rig->visible<QAbstractButton>(QStringLiteral("shift-history-load-more"));
  auto *screen = rig->visible<ShiftHistoryScreen>(QStringLiteral("shift-history-screen"));
  QTest::mouseClick(more, Qt::LeftButton);
  // Calls the screen directly, since a second click would prove nothing if the first had already
  // disabled or hidden the button.
  screen->loadMore();
  ASSERT_TRUE(rig->settleUntil([&] { return cards() == 28; }));
  // A wait that is meant to run out: it gives a third request time to turn up before the count is
  // checked.
  EXPECT_FALSE(rig->settleUntil([&] { return pages().size() > 2; }, 100)) << "the second press fetched the page again";
  ASSERT_EQ(pages().size(), 2);
  EXPECT_EQ(pages()[1].query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
  EXPECT_FALSE(rig->shows(QStringLiteral("shift-history-load-more")));
}

TEST_F(ShiftHistoryTest, AnEmptyCursorEndsPagingAndNothingShowsTheEmptyState) {
  rig->server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                      {okData(Json{{"items", shiftsJson(1, 2)}, {"next_cursor", ""}}), okData(Json{{"items", Json::array()}})});
  rig->openHistory();
  // The rows have to be there first; before the page is drawn the button would be missing for the
  // wrong reason.
  ASSERT_TRUE(rig->settleUntil([&] { return cards() == 2; }));
  EXPECT_FALSE(rig->shows(QStringLiteral("shift-history-load-more")));
  // The reload takes the second queued answer, which has no items and no next_cursor key at all.
  rig->visible<ShiftHistoryScreen>(QStringLiteral("shift-history-screen"))->reload();
  ASSERT_TRUE(rig->settleUntil([&] { return rig->emptyState(QStringLiteral("shift-history-empty")) != nullptr; }));
  EXPECT_EQ(rig->emptyState(QStringLiteral("shift-history-empty"))->setup().title, QStringLiteral("No shifts yet"));
}

TEST_F(ShiftHistoryTest, AFailedFurtherPageKeepsTheRowsAndOffersTryAgain) {
  // A good page, a refusal for the second page, then that same page once it is asked for again.
  rig->server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                      {okData(Json{{"items", shiftsJson(1, 4)}, {"next_cursor", "c2"}}), refusal(422, "bad_cursor", "Cursor expired"),
                       okData(Json{{"items", shiftsJson(5, 1)}})});
  rig->openHistory();
  ASSERT_TRUE(rig->waitFor(QStringLiteral("shift-history-load-more")));
  rig->click(QStringLiteral("shift-history-load-more"));
  ASSERT_TRUE(rig->settleUntil([&] {
    // The lookup can give null while the footer changes, so the pointer is tested before its text
    // is read.
    auto *button = rig->visible<QAbstractButton>(QStringLiteral("shift-history-load-more"));
    return button && button->text() == QStringLiteral("Try again");
  }));
  EXPECT_EQ(cards(), 4);
  rig->click(QStringLiteral("shift-history-load-more"));
  ASSERT_TRUE(rig->settleUntil([&] { return cards() == 5; }));
  // The retry repeats the cursor that failed. Had the cursor been dropped, the first page would be
  // fetched again and its rows shown twice.
  EXPECT_EQ(pages()[2].query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c2"));
}

TEST_F(ShiftHistoryTest, AFailedFirstPageShowsTheErrorWithRetry) {
  rig->server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                      {refusal(403, "forbidden", "Not allowed to see shifts"), okData(Json{{"items", shiftsJson(1, 1)}})});
  rig->openHistory();
  ASSERT_TRUE(rig->settleUntil([&] { return rig->emptyState(QStringLiteral("shift-history-error")) != nullptr; }));
  EmptyState *failed = rig->emptyState(QStringLiteral("shift-history-error"));
  EXPECT_EQ(failed->setup().message, std::optional<QString>(QStringLiteral("Not allowed to see shifts")));
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig->settleUntil([&] { return cards() == 1; }));
  // The one row is shift 1: 200000 + 1 = 200001 paisa, shown as Tk 2,000.01.
  EXPECT_EQ(rig->textOf(QStringLiteral("shift-history-counted")), QStringLiteral("Tk 2,000.01"));

  RigOptions signedOut;
  signedOut.signedIn = false;
  // The new rig is built before the assignment destroys the old one, so for a moment both exist.
  rig = std::make_unique<ReportsRig>(signedOut);
  rig->openHistory(true);
  ASSERT_TRUE(rig->settleUntil([&] { return rig->emptyState(QStringLiteral("shift-history-error")) != nullptr; }));
  EXPECT_EQ(rig->emptyState(QStringLiteral("shift-history-error"))->setup().message, std::optional<QString>(QStringLiteral("কোনো সক্রিয় কর্মক্ষেত্র নেই")));
}

TEST(ShiftHistoryTexts, TimesAreDhakaDayMonthAndClock) {
  // 09:07 UTC is 15:07 in Dhaka, six hours ahead.
  const qint64 fifthOfMarch = QDateTime(QDate(2026, 3, 5), QTime(9, 7), Qt::UTC).toSecsSinceEpoch();
  EXPECT_EQ(shiftHistoryDhakaDateTime(fifthOfMarch, false), QStringLiteral("05 Mar, 15:07"));
  EXPECT_EQ(shiftHistoryDhakaDateTime(fifthOfMarch, true), QStringLiteral("০৫ মার্চ, ১৫:০৭"));
  // Zero stands for no time, so it gives a dash and not a date in 1970.
  EXPECT_EQ(shiftHistoryDhakaDateTime(0, false), QStringLiteral("—"));
  // Past midnight in Dhaka the day moves on.
  EXPECT_EQ(shiftHistoryDhakaDateTime(QDateTime(QDate(2026, 12, 31), QTime(19, 0), Qt::UTC).toSecsSinceEpoch(), false),
            QStringLiteral("01 Jan, 01:00"));
}

// A language switched while the history is open, with a page of shifts and a further one to load, and with none:
// no English text is left where the history has a Bengali one, and nothing is asked of the server again.
TEST(ShiftHistoryLanguage, ALanguageSwitchTurnsTheOpenHistoryBengali) {
  // The app locale outlives a test, so the destructor puts it back however the test ends.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Four shifts cover each kind of row: 0 is open, 1 and 2 are closed and counted, 3 is closed
  // without a count.
  const struct {
    const char *state;
    int shifts;
  } cases[] = {{"shifts and more to load", 4}, {"no shifts", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Returns the settled texts of the window. The check inside is an EXPECT because a fatal
    // ASSERT can't be used in a function that returns a value.
    const auto opened = [&](ReportsRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/shifts"),
                       okData(Json{{"items", shiftsJson(0, c.shifts)}, {"next_cursor", c.shifts > 0 ? Json("c2") : Json(nullptr)}}));
      rig.openHistory(bengali);
      EXPECT_TRUE(rig.waitFor(c.shifts > 0 ? QStringLiteral("shift-history-load-more") : QStringLiteral("shift-history-empty")));
      return test::settledTextsIn(rig.window());
    };
    // Two windows opened afresh, one in each language, show which texts differ between them; the
    // third is the one switched while open.
    ReportsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReportsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReportsRig rig;
    opened(rig, false);
    // Taken before the switch, so that the later comparison counts only what the switch itself
    // caused.
    const qsizetype asked = rig.requests("GET", "/api/shifts").size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // The control: unswitched English texts must be reported as left over, otherwise the empty
    // list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(int(rig.visibleNamed<QWidget>(QStringLiteral("shift-history-row-")).size()), c.shifts);
    EXPECT_EQ(rig.requests("GET", "/api/shifts").size(), asked) << "nothing is asked again";
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace shift_history_test
}  // namespace tavro::reports_test
