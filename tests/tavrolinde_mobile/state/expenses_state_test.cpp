// The expenses state against a real database and a loopback server: the Dhaka month and day, what an
// offline write stores and queues, what the view asks the server and how its answer merges, and the
// totals beyond the listed rows.
#include "tests/tavrolinde_mobile/screens/expenses/expenses_test_support.h"

#include "tavrolinde_shared/src/state/provider_watch.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace tavro::expenses_test {
namespace {

// Tests the calendar and filter rules as plain functions, then writes and views through a rig with
// a real database and a loopback server. A write changes the expenses table and queues an outbox
// row. A view asks the server for its range when signed in, merges the answer into the table by id
// and lists the local rows, so a failed fetch still leaves something to show. Ranges are in whole
// seconds with an inclusive end, hence the 86'399 added to the last day's midnight.
qint64 micros(int year, int month, int day, int hour, int minute) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
}

TEST(ExpensesDays, TheMonthAndTodayFollowDhakasCalendar) {
  struct Case {
    // Microseconds since the epoch, while the range that comes out is in seconds.
    qint64 now;
    QDate first;
    QDate last;
  };
  const std::vector<Case> cases{
      {micros(2025, 12, 31, 18, 30), QDate(2026, 1, 1), QDate(2026, 1, 31)},  // already 1 January in Dhaka
      {micros(2025, 12, 31, 17, 59), QDate(2025, 12, 1), QDate(2025, 12, 31)},
      {micros(2026, 1, 31, 23, 0), QDate(2026, 2, 1), QDate(2026, 2, 28)},
      {micros(2024, 2, 10, 12, 0), QDate(2024, 2, 1), QDate(2024, 2, 29)},  // a leap February
  };
  for (const Case &c : cases) {
    const auto [from, to] = currentDhakaMonthRange(c.now);
    // The bounds are UTC midnights of Dhaka's calendar days, not the instants at which those days
    // begin there. At 18:30 UTC on 31 December it is 00:30 on 1 January in Dhaka, so the range
    // starts at 00:00 UTC on 1 January.
    EXPECT_EQ(from, utcMidnight(c.first.year(), c.first.month(), c.first.day())) << c.first.toString().toStdString();
    EXPECT_EQ(to, utcMidnight(c.last.year(), c.last.month(), c.last.day()) + 86'399) << c.last.toString().toStdString();
  }
  EXPECT_EQ(dhakaToday(micros(2026, 6, 30, 17, 30)), QDate(2026, 6, 30)) << "23:30 in Dhaka is still the 30th";
  // Dhaka is six hours ahead, so 18:00 UTC is exactly its midnight and already belongs to the new
  // day.
  EXPECT_EQ(dhakaToday(micros(2026, 6, 30, 18, 0)), QDate(2026, 7, 1));
  EXPECT_EQ(utcDayOf(utcDayStart(QDate(2026, 3, 7))), QDate(2026, 3, 7));
  // One second before the epoch must round down to the day before. A division that truncates
  // towards zero would give 1 January 1970.
  EXPECT_EQ(utcDayOf(-1), QDate(1969, 12, 31));
}

// The filter is the argument of the view's provider, so equality and hash decide whether two
// screens share one view.
TEST(ExpensesFilterKey, EqualFiltersAreOneView) {
  const ExpensesFilter june{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30) + 86'399, std::nullopt};
  ExpensesFilter rent = june;
  rent.category = QStringLiteral("rent");
  ExpensesFilter blank = june;
  // The optional is set and holds an empty string, which differs from having no value.
  blank.category = QString();
  EXPECT_EQ(june, (ExpensesFilter{june.from, june.to, std::nullopt}));
  EXPECT_EQ(qHash(june), qHash(ExpensesFilter{june.from, june.to, std::nullopt}));
  EXPECT_NE(june, rent);
  EXPECT_NE(june, blank) << "an empty category is a filter, not all categories";
  // Equality alone does not demand different hashes; this checks that the hash takes in whether a
  // category is set.
  EXPECT_NE(qHash(june), qHash(blank));
}

class ExpensesState : public ::testing::Test {
 protected:
  static ExpensesFilter june(std::optional<QString> category = std::nullopt) {
    return ExpensesFilter{utcMidnight(2026, 6, 1), utcMidnight(2026, 6, 30) + 86'399, std::move(category)};
  }
};

TEST_F(ExpensesState, AnOfflineCreateShowsAtOnceAndQueuesItsRow) {
  // The false leaves the rig signed out of the API, while the owner is still known as the creator.
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  const QString id = rig.addExpense("rent", 4'500'000, utcMidnight(2026, 6, 5), "bank", QStringLiteral("June rent"));
  const ExpensesView view = rig.view(june());
  ASSERT_EQ(view.items.size(), 1);
  EXPECT_EQ(view.items[0].id, id);
  EXPECT_EQ(view.totalMinor, 4'500'000);
  const auto queued = rig.outbox("expense.create");
  ASSERT_EQ(queued.size(), 1);
  // The create's key is derived from the expense's id, whereas edits of one expense get differing
  // keys.
  EXPECT_EQ(queued[0].first, QStringLiteral("exp-create-") + id);
  QStringList keys;
  for (auto it = queued[0].second.begin(); it != queued[0].second.end(); ++it) keys.append(QString::fromStdString(it.key()));
  // The comparison covers the order of the keys as well as their names, so a new, missing or moved
  // field fails here.
  EXPECT_EQ(keys, (QStringList{"id", "category", "amount_minor", "description", "spent_at", "paid_from_method", "created_at"}));
  EXPECT_EQ(queued[0].second["paid_from_method"], "bank");
  EXPECT_EQ(rig.server.requestCount(), 0) << "signed out of the API: nothing is fetched";
  // The creator is kept in the local row and is not among the queued keys above.
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT created_by FROM expenses"))->at(0).asText(),
            QStringLiteral("usr_1"));
  EXPECT_EQ(rig.actions().lastPaidFromMethod(), QStringLiteral("bank"));
}

TEST_F(ExpensesState, TheViewAsksTheServerForItsRangeAndMergesTheAnswer) {
  ExpensesRig rig;
  const QString id = rig.addExpense("rent", 100'000, utcMidnight(2026, 6, 5));
  // The answer mixes a row the device already has, one it does not, and an entry that is no
  // object. The last is skipped and the other two are still merged.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"),
                   items(Json::array({serverExpense(id.toUtf8().constData(), "rent", 120'000, utcMidnight(2026, 6, 5)),
                                      serverExpense("exp_srv", "exc_tea", 35'000, utcMidnight(2026, 6, 6)), "not an object"})));
  ExpensesView view = rig.view(june());
  ASSERT_EQ(view.items.size(), 2);
  // The latest spending day is listed first, so the row of 5 June follows the server's row of 6
  // June.
  EXPECT_EQ(view.items[1].id, id);
  EXPECT_EQ(view.items[1].amountMinor, 120'000) << "the server's copy of that id updates the same row";
  // 120'000 from the updated row and 35'000 from the new one; the earlier 100'000 no longer
  // counts.
  EXPECT_EQ(view.totalMinor, 155'000);
  auto asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("from")), QString::number(june().from));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("to")), QString::number(june().to));
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("category")));

  view = rig.view(june(QStringLiteral("exc_tea")));
  asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/expenses"));
  EXPECT_EQ(asked.last().query.queryItemValue(QStringLiteral("category")), QStringLiteral("exc_tea"));
  // The route returns both rows whatever is asked, so the rent row is kept out by the view's own
  // category filter.
  ASSERT_EQ(view.items.size(), 1);
  EXPECT_EQ(view.items[0].id, QStringLiteral("exp_srv"));
}

TEST_F(ExpensesState, AnEditMadeOnlineIsNotUndoneByTheNextMergeNorADeleteRevived) {
  ExpensesRig rig;
  const QString edited = rig.addExpense("rent", 150'000, utcMidnight(2026, 6, 5));
  const QString deleted = rig.addExpense("utility", 9'000, utcMidnight(2026, 6, 6));
  // The server still has both as they were first sent.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"),
                   items(Json::array({serverExpense(edited.toUtf8().constData(), "rent", 150'000, utcMidnight(2026, 6, 5)),
                                      serverExpense(deleted.toUtf8().constData(), "utility", 9'000, utcMidnight(2026, 6, 6))})));
  // Two edits in a row, to show that the second does not replace the first in the queue.
  ASSERT_TRUE(rig.actions().update(edited, QStringLiteral("rent"), 175'050, utcMidnight(2026, 6, 5), std::nullopt, std::nullopt));
  ASSERT_TRUE(rig.actions().update(edited, QStringLiteral("rent"), 175'000, utcMidnight(2026, 6, 5), std::nullopt, std::nullopt));
  rig.actions().remove(deleted);
  // Reading the view fetches and merges the old copies. The edited row must keep 175'000 and not
  // fall back to 150'000, and the deleted one must not return.
  const ExpensesView view = rig.view(june());
  ASSERT_EQ(view.items.size(), 1);
  EXPECT_EQ(view.items[0].amountMinor, 175'000);
  EXPECT_EQ(view.totalMinor, 175'000);
  const auto updates = rig.outbox("expense.update");
  ASSERT_EQ(updates.size(), 2) << "every edit queues its own row";
  EXPECT_NE(updates[0].first, updates[1].first);
  // An edit nests its values under fields and names the amount amount_paisa, while a create has
  // amount_minor at the top level.
  EXPECT_EQ(updates[0].second["fields"]["amount_paisa"], 175'050);
  EXPECT_EQ(updates[1].second["fields"]["amount_paisa"], 175'000);
  EXPECT_FALSE(updates[1].second["fields"].contains("paid_from_method")) << "no method: the stored one stays";
  // A deleted expense cannot be edited: the call reports false, and the count below shows that
  // nothing more was queued.
  EXPECT_FALSE(rig.actions().update(deleted, QStringLiteral("rent"), 1, 1, std::nullopt, std::nullopt));
  EXPECT_EQ(rig.outbox("expense.update").size(), 2);
}

TEST_F(ExpensesState, ARefreshDuringTheFetchStartsAnewAndTheOlderAnswerIsDropped) {
  ExpensesRig rig;
  const QString id = rig.addExpense("rent", 100'000, utcMidnight(2026, 6, 5));
  LoopbackHttpResponse older = items(Json::array({serverExpense(id.toUtf8().constData(), "rent", 111'100, utcMidnight(2026, 6, 5))}));
  // Holds the first answer back long enough for the refresh to overtake it.
  older.delayMs = 500;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/expenses"),
                     {older, items(Json::array({serverExpense(id.toUtf8().constData(), "rent", 222'200, utcMidnight(2026, 6, 5))}))});
  QObject screen;
  QList<AsyncValue<ExpensesView>> seen;
  watch(&screen, *rig.container, expensesViewProvider(june()), [&seen](const AsyncValue<ExpensesView> &value) { seen.append(value); });
  // The first request must have reached the server before the refresh. Otherwise it might not be
  // the one that takes the delayed answer, and the race would not take place.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  rig.container->set(expensesRefreshProvider, rig.container->read(expensesRefreshProvider) + 1);
  ASSERT_TRUE(rig.settleUntil([&] { return !seen.last().isLoading(); }));
  EXPECT_EQ(seen.last().value().totalMinor, 222'200);
  // the older answer arrives and is not merged over the newer one
  EXPECT_FALSE(rig.settleUntil([&] {
    // Waits for a wrong value in either the table or the view. The 700 ms outlast the 500 ms
    // delay, so the older answer has time to come in, and running out of time is the good outcome.
    return rig.database->connection().queryOne(QStringLiteral("SELECT amount_minor FROM expenses"))->at(0).asInt() != 222'200 ||
           seen.last().value().totalMinor != 222'200;
  }, 700)) << "the older answer was merged";
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT amount_minor FROM expenses"))->at(0).asInt(), 222'200);
  EXPECT_EQ(seen.last().value().totalMinor, 222'200);
}

TEST_F(ExpensesState, AFailedOrOddAnswerLeavesTheLocalRows) {
  ExpensesRig rig;
  rig.addExpense("rent", 100'000, utcMidnight(2026, 6, 5));
  // An error status, a success without items, and items that are not a list: all three must count
  // as no answer, not as an empty range.
  for (const LoopbackHttpResponse &answer : {refusal(500, "boom"), okData(Json{{"expenses", Json::array()}}),
                                              okData(Json{{"items", "none"}})}) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/expenses"), answer);
    // Raising the counter forces a new fetch, without which later rounds could be served by the
    // view already loaded.
    rig.container->set(expensesRefreshProvider, rig.container->read(expensesRefreshProvider) + 1);
    const ExpensesView view = rig.view(june());
    ASSERT_EQ(view.items.size(), 1);
    EXPECT_EQ(view.totalMinor, 100'000);
  }
}

TEST_F(ExpensesState, SixHundredRowsListTheNewest500AndTotalAll) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  SqliteDatabase &db = rig.database->connection();
  // Writes straight to the table in one transaction, past the actions, so 600 rows are stored
  // without 600 outbox entries. Row i costs 100 + i and is spent i minutes after midnight; the
  // last falls at 09:59, still within 1 June.
  db.transaction([&] {
    for (int i = 0; i < 600; ++i) {
      db.execute(QStringLiteral("INSERT INTO expenses (workspace_id, id, category, amount_minor, spent_at, created_at, updated_at)"
                                " VALUES ('shop', ?, 'rent', ?, ?, '2026-06-01T00:00:00.000Z', '2026-06-01T00:00:00.000Z')"),
                 QStringLiteral("exp_%1").arg(i, 3, 10, QLatin1Char('0')), 100 + i, utcMidnight(2026, 6, 1) + i * 60);
    }
  });
  const ExpensesView view = rig.view(june());
  ASSERT_EQ(view.items.size(), 500);
  EXPECT_EQ(view.items.first().id, QStringLiteral("exp_599"));
  // 500 rows counted down from exp_599 end at exp_100, so the hundred oldest are left out.
  EXPECT_EQ(view.items.last().id, QStringLiteral("exp_100"));
  // 60'000 for the base amounts plus 179'700 for 0 to 599 makes 239'700. The listed rows alone
  // would come to 224'750, so a total taken from them would fail.
  EXPECT_EQ(view.totalMinor, 600 * 100 + 599 * 600 / 2);
}

TEST_F(ExpensesState, NobodySignedInMeansNoCreatorAndNoLastMethod) {
  ExpensesRig rig(RigOptions{std::nullopt, false});
  rig.addExpense("rent", 100, utcMidnight(2026, 6, 5), "bkash");
  EXPECT_TRUE(rig.database->connection().queryOne(QStringLiteral("SELECT created_by FROM expenses"))->at(0).isNull());
  // The expense was paid by bkash, yet with nobody signed in no last method is reported.
  EXPECT_FALSE(rig.actions().lastPaidFromMethod());
}

TEST_F(ExpensesState, WithoutAWorkspaceNothingIsWritten) {
  ExpensesRig rig(RigOptions{QStringLiteral("owner"), false});
  // Created while the workspace is still active; this accounts for the one outbox row counted at
  // the end.
  const QString id = rig.addExpense("rent", 100, utcMidnight(2026, 6, 5));
  test::activateWorkspace(*rig.container, std::nullopt);
  EXPECT_FALSE(rig.actions().create(ExpenseInput{QStringLiteral("rent"), 1, 1, QStringLiteral("cash"), std::nullopt}));
  EXPECT_FALSE(rig.actions().update(id, QStringLiteral("rent"), 5, 1, std::nullopt, std::nullopt));
  // Returns nothing to check, so the unchanged outbox count is what shows that no delete was
  // queued.
  rig.actions().remove(id);
  // The view is empty because no workspace is active, although an expense was stored before.
  EXPECT_EQ(rig.view(june()), ExpensesView{});
  EXPECT_EQ(rig.database->connection().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 1);
}

}  // namespace
}  // namespace tavro::expenses_test
