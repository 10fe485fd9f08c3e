// The activity log's state against a loopback server: the samples only while signed out, paging by cursor,
// a filter change superseding a slow first page, a late further page dropped after a refresh, failures kept
// beside the entries, and the filter compared by value.
#include "tests/tavrolinde_mobile/state/staff_test_support.h"

#include "tavrolinde_mobile/src/state/activity_log.h"

namespace tavro::auth_flow_test {
namespace {

using test::LoopbackHttpGate;
using test::LoopbackHttpRequest;

Json entryJson(const std::string &id, const char *action, qint64 createdAt, const char *actor = "usr_1") {
  return Json{{"id", id}, {"action", action}, {"actor_user_id", actor}, {"created_at", createdAt}};
}

// A null cursor is written as a JSON null, while has_more is left out unless the caller gives it.
// The state then has to work out hasMore from the cursor alone: "c2" without has_more is expected
// to mean more pages, a null cursor none.
Json pageOf(const std::vector<Json> &entries, const char *cursor, std::optional<bool> hasMore = std::nullopt) {
  Json items = Json::array();
  for (const Json &entry : entries) items.push_back(entry);
  Json data{{"items", items}, {"next_cursor", cursor ? Json(cursor) : Json()}};
  if (hasMore) data["has_more"] = *hasMore;
  return data;
}

QStringList entryIds(const QList<AuditLogEntry> &entries) {
  QStringList ids;
  for (const AuditLogEntry &entry : entries) ids << entry.id;
  return ids;
}

// Tests are signed out, and so get the samples, until they call signIn(). Neither setting the
// filter before the controller is first read nor creating the controller loads anything; it takes
// a filter change under a live controller. That is why some tests call controller() and discard
// the result.
class ActivityLogStateTest : public StaffStateTest {
 protected:
  ActivityLogController &controller() { return container->notifier(activityLogControllerProvider); }
  ActivityLogState state() { return container->read(activityLogControllerProvider); }
  void setFilter(const ActivityLogFilter &filter) { container->set(activityLogFilterProvider, filter); }
  QString cursorOf(const LoopbackHttpRequest &request) { return request.query.queryItemValue(QStringLiteral("cursor")); }
  QList<LoopbackHttpRequest> activityRequests() { return requestsTo("GET", "/api/activity"); }
};

TEST_F(ActivityLogStateTest, SignedOutTheSamplesPassTheFilterAndEndThere) {
  (void)controller();
  setFilter(ActivityLogFilter{}.copyWith({.severity = AuditSeverity::critical}));
  ASSERT_TRUE(test::processEventsUntil([&] { return state().hasLoaded; })) << "a filter change loads";
  const ActivityLogState shown = state();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(shown.entries.isEmpty());
  for (const AuditLogEntry &entry : shown.entries) EXPECT_EQ(severityForAction(entry.action), AuditSeverity::critical);
  EXPECT_EQ(shown.entries.size(), 1);
  EXPECT_TRUE(shown.isMock);
  EXPECT_FALSE(shown.hasMore);
  // Comparing the whole state afterwards also shows that no loading flag or error is left behind.
  runVoid(controller().loadMore());
  EXPECT_EQ(state(), shown) << "no further page";

  setFilter(ActivityLogFilter{}.copyWith({.actionType = QStringLiteral("sale")}));
  // hasLoaded is still true from the first filter, so waiting on it could end at once with the old
  // list. The size tells the two apart: one critical sample before, two sale samples after.
  ASSERT_TRUE(test::processEventsUntil([&] { return !state().isLoading && state().entries.size() == 2; }));
  for (const AuditLogEntry &entry : state().entries) EXPECT_TRUE(entry.action.startsWith(QLatin1String("sale")));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(ActivityLogStateTest, PagesFollowTheCursorAndAFailedPageIsAskedForAgain) {
  signIn();
  // Counts the requests that carry a cursor: the first of them gets the 400, the second gets a3.
  int secondPages = 0;
  server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    if (cursor.isEmpty()) return okData(pageOf({entryJson("a1", "sale.completed", 300), entryJson("a2", "sale.voided", 200)}, "c2"));
    if (++secondPages == 1) return errorCode(400, "bad_cursor", "Try again");
    return okData(pageOf({entryJson("a3", "sale.completed", 100)}, nullptr));
  });
  setFilter(ActivityLogFilter{}.copyWith({.actionType = QStringLiteral("sale"), .since = 50}));
  runVoid(controller().loadMore());  // nothing loaded yet: a first page
  EXPECT_EQ(entryIds(state().entries), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
  EXPECT_TRUE(state().hasLoaded);
  EXPECT_TRUE(state().hasMore);
  EXPECT_FALSE(state().isMock);
  // The two 50s are unrelated: limit is the filter's default page size, since is the value set
  // above. actionType travels as kind, and a first page carries no cursor key.
  EXPECT_EQ(activityRequests().at(0).rawQuery, QByteArray("limit=50&since=50&kind=sale"));

  // This request fails. The cursor c2 has to survive the failure, or the next call would have
  // nothing to resume from.
  runVoid(controller().loadMore());
  EXPECT_EQ(state().error, QStringLiteral("Try again"));
  EXPECT_EQ(state().entries.size(), 2) << "the entries stay";
  EXPECT_TRUE(state().hasMore) << "scrolling again retries";
  EXPECT_FALSE(state().isLoadingMore);

  runVoid(controller().loadMore());
  // Index 2 is the retry: 0 was the first page and 1 the refused one.
  EXPECT_EQ(cursorOf(activityRequests().at(2)), QStringLiteral("c2"));
  EXPECT_EQ(entryIds(state().entries), (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_FALSE(state().hasMore);
  EXPECT_EQ(state().nextCursor, std::nullopt);
  runVoid(controller().loadMore());
  EXPECT_EQ(activityRequests().size(), 3) << "the last page reached";
}

TEST_F(ActivityLogStateTest, AFilterChangeSupersedesASlowFirstPage) {
  signIn();
  const auto gate = LoopbackHttpGate::create();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [gate](const LoopbackHttpRequest &request) {
    // Only the sale answer waits at the gate. The compliance answer goes out at once and so
    // overtakes it.
    if (request.query.queryItemValue(QStringLiteral("kind")) == QLatin1String("sale")) {
      return okData(pageOf({entryJson("s1", "sale.completed", 300)}, "cs")).heldBy(gate);
    }
    return okData(pageOf({entryJson("c1", "compliance.violation.expired_batch", 200)}, nullptr));
  });
  setFilter(ActivityLogFilter{}.copyWith({.actionType = QStringLiteral("sale")}));
  // A QCoro task starts running when it is called, so the request is under way while the test goes
  // on. The task is kept so that it can be awaited once the gate opens.
  QCoro::Task<void> slow = controller().refresh();
  ASSERT_TRUE(server.waitForRequests(1));
  // This finishes while the gate is still closed, so a repeated refresh does not wait for the load
  // in flight.
  runVoid(controller().refresh());
  EXPECT_EQ(server.requestCount(), 1) << "the same filter is not loaded twice at once";

  setFilter(ActivityLogFilter{}.copyWith({.actionType = QStringLiteral("compliance")}));
  ASSERT_TRUE(test::processEventsUntil([&] { return state().hasLoaded && !state().isLoading; }));
  EXPECT_EQ(entryIds(state().entries), QStringList{QStringLiteral("c1")});
  // The gate opens only after c1 is shown. Released earlier, the sale answer could simply arrive
  // first and nothing would have been superseded.
  gate->release();
  runVoid(std::move(slow));
  EXPECT_EQ(entryIds(state().entries), QStringList{QStringLiteral("c1")}) << "the old filter's answer is dropped";
  // The dropped answer carried the cursor "cs". Were that kept, the compliance list would ask for
  // its next page with a cursor that belongs to the sale list.
  EXPECT_EQ(state().nextCursor, std::nullopt);
  EXPECT_FALSE(state().isLoading);
}

TEST_F(ActivityLogStateTest, AFurtherPageThatArrivesAfterARefreshIsDropped) {
  signIn();
  const auto gate = LoopbackHttpGate::create();
  int firstPages = 0;
  server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), [&, gate](const LoopbackHttpRequest &request) {
    if (!request.query.queryItemValue(QStringLiteral("cursor")).isEmpty()) {
      return okData(pageOf({entryJson("old2", "sale.completed", 100)}, nullptr)).heldBy(gate);
    }
    // First pages are told apart by count: the opening load gives old1 and a cursor, the refresh
    // gives new1 and none. has_more is sent explicitly here, beside the cursor it agrees with.
    return ++firstPages == 1 ? okData(pageOf({entryJson("old1", "sale.completed", 200)}, "c2", true))
                             : okData(pageOf({entryJson("new1", "sale.completed", 400)}, nullptr));
  });
  runVoid(controller().refresh());
  QCoro::Task<void> late = controller().loadMore();
  // The two requests are the first page and the held further page. Waiting for both makes sure the
  // refresh below runs while the further page is really in flight.
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_TRUE(state().isLoadingMore);
  runVoid(controller().refresh());
  EXPECT_EQ(entryIds(state().entries), QStringList{QStringLiteral("new1")});
  gate->release();
  runVoid(std::move(late));
  const ActivityLogState shown = state();
  // Had the late page been appended, the list would read new1, old2 and mix two separate loads.
  EXPECT_EQ(entryIds(shown.entries), QStringList{QStringLiteral("new1")});
  EXPECT_FALSE(shown.isLoadingMore);
  EXPECT_FALSE(shown.hasMore);
}

TEST_F(ActivityLogStateTest, SignedInAFailureIsTheErrorBesideTheEntriesNeverTheSamples) {
  signIn();
  // Queued answers are used up one per request in this order, so the 500, the page and the 403
  // match the three refreshes below.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/activity"), LoopbackHttpResponse::text(500, "Internal error"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/activity"),
                 okData(pageOf({entryJson("a1", "sale.completed", 300)}, nullptr)));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/activity"), errorCode(403, "forbidden", "Not yours"));
  runVoid(controller().refresh());
  EXPECT_TRUE(state().entries.isEmpty()) << "no sample entries";
  EXPECT_FALSE(state().isMock);
  EXPECT_FALSE(state().hasLoaded);
  ASSERT_TRUE(state().error.has_value());
  EXPECT_FALSE(state().isLoading);

  runVoid(controller().refresh());
  EXPECT_EQ(entryIds(state().entries), QStringList{QStringLiteral("a1")});
  EXPECT_EQ(state().error, std::nullopt);
  runVoid(controller().refresh());
  EXPECT_EQ(entryIds(state().entries), QStringList{QStringLiteral("a1")}) << "the entries shown stay";
  EXPECT_TRUE(state().error.has_value());
}

TEST_F(ActivityLogStateTest, OnlyAFilterThatDiffersByValueRefreshes) {
  signIn();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageOf({}, nullptr)));
  const ActivityLogFilter filter = ActivityLogFilter{}.copyWith({.userId = QStringLiteral("usr_2"), .until = 900});
  setFilter(filter);
  (void)controller();
  // The filter's equality leaves limit out: 200 against the default still compares equal, so a
  // different page size on its own does not reload.
  ActivityLogFilter samePageBigger = filter;
  samePageBigger.limit = 200;
  setFilter(samePageBigger);
  setFilter(filter);
  // That nothing is sent can only be shown by giving it time to happen, so this expects the short
  // wait to run out.
  EXPECT_FALSE(test::processEventsUntil([&] { return server.requestCount() > 0; }, 50)) << "equal filters ask nothing";
  EXPECT_EQ(server.requestCount(), 0) << "equal filters ask nothing";
  // Dropping the user leaves only until at 900, which is a real difference. The total of one
  // request afterwards also covers the earlier calls.
  setFilter(filter.copyWith({.clearUserId = true}));
  EXPECT_TRUE(test::processEventsUntil([&] { return state().hasLoaded; }));
  EXPECT_EQ(server.requestCount(), 1);
}

TEST(ActivityLogValuesTest, CopiesChangeWhatTheyAreGiven) {
  const ActivityLogFilter set = ActivityLogFilter{}.copyWith(
      {.severity = AuditSeverity::warning, .actionType = QStringLiteral("sale"), .userId = QStringLiteral("u"), .since = 1, .until = 2});
  EXPECT_EQ(set.copyWith({}), set);
  const ActivityLogFilter cleared = set.copyWith({.severity = AuditSeverity::info,
                                                  .clearSeverity = true,
                                                  .clearActionType = true,
                                                  .clearUserId = true,
                                                  .clearSince = true,
                                                  .clearUntil = true});
  EXPECT_EQ(cleared, ActivityLogFilter{}) << "a clear wins over a value beside it";
  // query() joins the filter with a cursor that is kept outside it. Two fields change name on the
  // way: actionType becomes kind and userId becomes actorUserId.
  const AuditLogQuery query = set.query(QStringLiteral("c9"));
  EXPECT_EQ(query.kind, QStringLiteral("sale"));
  EXPECT_EQ(query.cursor, QStringLiteral("c9"));
  EXPECT_EQ(query.actorUserId, QStringLiteral("u"));
  EXPECT_EQ(query.until, 2);

  ActivityLogState state;
  state.nextCursor = QStringLiteral("c1");
  state.error = QStringLiteral("bad");
  const ActivityLogState next = state.copyWith({.nextCursor = QStringLiteral("c2"), .error = QStringLiteral("worse"),
                                                .clearNextCursor = true, .clearError = true});
  EXPECT_EQ(next.nextCursor, std::nullopt);
  EXPECT_EQ(next.error, std::nullopt);
  EXPECT_EQ(state.copyWith({.hasMore = false}).hasMore, false);
  EXPECT_EQ(state.copyWith({}).nextCursor, QStringLiteral("c1"));
}

}  // namespace
}  // namespace tavro::auth_flow_test
