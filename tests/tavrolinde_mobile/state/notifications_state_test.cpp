// The notification centre's state against a loopback server: the first page and the cursor's pages, read
// marks shown at once and taken back on a refusal, the cleanup of the read ones, the bell's count, and the
// state without a workspace.
#include "tavrolinde_mobile/src/state/notifications.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace notifications_state_test {

using Response = LoopbackHttpResponse;

// Scripts a loopback server's answers, drives one notifications controller through them, and
// compares the rows, the flags and the requests the server counted. The helpers build a row, a
// page and a compact listing of the ids. The fixture stores a shop's tokens, builds a container
// per test and keeps the list's provider watched, while the bell's provider is watched only from
// the first look at the count. open() has to run before state() or bell(), which both use what it
// sets. Where a request must be caught in flight, the task is started without being awaited.
Json note(const std::string &id, bool read = false, const char *kind = "stock_digest") {
  return Json::object({{"id", id}, {"kind", kind}, {"read", read}, {"created_at", 1700000000}});
}

// Without a cursor the next_cursor key is left out, not sent as null. That is how a test claims
// more rows with nowhere to continue from: page(items, true) answers has_more true and no
// next_cursor.
Response page(const Json &items, bool hasMore, const char *cursor = nullptr) {
  Json data = Json::object({{"items", items}, {"has_more", hasMore}});
  if (cursor) data["next_cursor"] = cursor;
  return okData(data);
}

// A read row carries a star, so one comparison checks order, membership and read marks together: a
// read "a" before an unread "b" gives {"a*", "b"}.
QStringList idsOf(const NotificationsState &state) {
  QStringList ids;
  for (const AppNotification &n : state.items) ids.append(n.id + (n.read ? QStringLiteral("*") : QString()));
  return ids;
}

class NotificationsStateTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
  }

  void open(std::shared_ptr<ApiClient> api) {
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, api)});
    // The callback is empty: the subscription is held so that the provider stays watched for the
    // whole test.
    subscription_.emplace(container_->listen(notificationsControllerProvider, [](const auto &, const auto &) {}));
    // A plain pointer to what the container holds, good only until the provider is rebuilt; the
    // tests here invalidate the bell's provider but not this one.
    controller_ = &container_->notifier(notificationsControllerProvider);
  }
  void open() { open(makeClient()); }
  const NotificationsState &state() { return controller_->state(); }
  // The bell's count once it has loaded, with the bell watching.
  UnreadCount bell() {
    // Later calls keep the first subscription, so an extra request for the count is not caused by
    // a new listener here.
    if (!bell_) bell_.emplace(container_->listen(unreadNotificationsProvider, [](const auto &, const auto &) {}));
    processEventsUntil([&] { return !container_->read(unreadNotificationsProvider).isLoading(); });
    const AsyncValue<UnreadCount> value = container_->read(unreadNotificationsProvider);
    // No test here expects -1, so a load that ended without a value fails the comparison instead
    // of passing as zero.
    return value.hasValue() ? value.value() : UnreadCount{-1, false};
  }
  int sent(const char *method, const std::string &path) {
    return server.requestCount(QString::fromLatin1(method), QString::fromStdString(path));
  }

  // Declared before the subscriptions and so destroyed after them: they are released while their
  // container still exists.
  std::unique_ptr<ProviderContainer> container_;
  std::optional<ProviderSubscription> subscription_;
  std::optional<ProviderSubscription> bell_;
  NotificationsController *controller_ = nullptr;
};

TEST_F(NotificationsStateTest, LoadMoreFirstRefreshesThenFollowsTheCursorUntilItEnds) {
  server.enqueue("GET", "/api/notifications",
                 {page(Json::array({note("a"), note("b")}), true, "c1"), page(Json::array({note("c")}), true)});
  open();
  awaitTask(controller_->loadMore());
  EXPECT_TRUE(state().started);
  EXPECT_EQ(idsOf(state()), (QStringList{"a", "b"}));
  EXPECT_FALSE(server.request(0).query.hasQueryItem(QStringLiteral("cursor")));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("limit")), QStringLiteral("20"));

  awaitTask(controller_->loadMore());
  EXPECT_EQ(server.request(1).query.queryItemValue(QStringLiteral("cursor")), QStringLiteral("c1"));
  EXPECT_EQ(idsOf(state()), (QStringList{"a", "b", "c"}));
  // More was claimed without a cursor: paging ends here, and the next call sends nothing.
  EXPECT_FALSE(state().hasMore);
  EXPECT_FALSE(state().cursor.has_value());
  awaitTask(controller_->loadMore());
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(NotificationsStateTest, MoreClaimedWithoutACursorEndsAtTheNextLoadMoreUnsent) {
  server.route("GET", "/api/notifications", page(Json::array({note("a")}), true));
  open();
  awaitTask(controller_->refresh());
  // A refresh keeps the server's claim even without a cursor, while an appended page without one
  // ends paging at once, as the test above shows.
  EXPECT_TRUE(state().hasMore);
  awaitTask(controller_->loadMore());
  EXPECT_FALSE(state().hasMore);
  // Only the refresh was sent. A request without a cursor is the one for the first page, so
  // sending it would fetch "a" again.
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(NotificationsStateTest, AFailedLoadKeepsTheRowsAndTheNextLoadClearsTheError) {
  server.enqueue("GET", "/api/notifications",
                 {page(Json::array({note("a")}), true, "c1"), errorCode(500, "boom", "Broken"), page(Json::array({note("b")}), false)});
  open();
  awaitTask(controller_->refresh());
  awaitTask(controller_->loadMore());
  ASSERT_TRUE(state().error.has_value());
  // The failure must leave hasMore true as well as the rows: otherwise the third call would send
  // nothing and "b" would not arrive.
  EXPECT_EQ(idsOf(state()), QStringList{"a"});
  EXPECT_FALSE(state().isLoadingMore);
  awaitTask(controller_->loadMore());
  EXPECT_FALSE(state().error.has_value());
  EXPECT_EQ(idsOf(state()), (QStringList{"a", "b"}));
}

TEST_F(NotificationsStateTest, MarkReadSendsOnlyForALoadedUnreadOneAndRefetchesTheBell) {
  server.route("GET", "/api/notifications", page(Json::array({note("a"), note("b", true), note("x/y")}), false));
  server.route("GET", "/api/notifications/unread-count", okData(Json::object({{"count", 2}})));
  server.route("POST", "/api/notifications/a/read", okData(Json::object()));
  // Sent with a raw slash, the id would spread over two path segments and miss this route.
  server.route("POST", "/api/notifications/x%2Fy/read", okData(Json::object()));
  open();
  awaitTask(controller_->refresh());
  EXPECT_EQ(bell().count, 2);
  // Taken once the bell has loaded, so the checks below count only the reads that a mark causes.
  const int bellReads = sent("GET", "/api/notifications/unread-count");

  awaitTask(controller_->markRead(QStringLiteral("b")));        // already read
  awaitTask(controller_->markRead(QStringLiteral("missing")));  // not loaded
  // One list request plus the bell's reads: neither call sent a POST or fetched the count again.
  EXPECT_EQ(server.requestCount(), 1 + bellReads);

  // Replaced before the mark, so a count of 1 can come only from a request sent after this line.
  server.route("GET", "/api/notifications/unread-count", okData(Json::object({{"count", 1}})));
  awaitTask(controller_->markRead(QStringLiteral("a")));
  EXPECT_EQ(idsOf(state()), (QStringList{"a*", "b*", "x/y"}));
  EXPECT_EQ(bell().count, 1);
  EXPECT_EQ(sent("GET", "/api/notifications/unread-count"), bellReads + 1);
  // An id is one path segment.
  awaitTask(controller_->markRead(QStringLiteral("x/y")));
  EXPECT_EQ(sent("POST", "/api/notifications/x%2Fy/read"), 1);
}

TEST_F(NotificationsStateTest, ARefusedMarkShowsUnreadAgainAndLeavesTheBell) {
  server.route("GET", "/api/notifications", page(Json::array({note("a"), note("b")}), false));
  server.route("GET", "/api/notifications/unread-count", okData(Json::object({{"count", 2}})));
  server.route("POST", "/api/notifications/a/read", errorCode(403, "forbidden", "No"));
  server.route("POST", "/api/notifications/read-all", errorCode(500, "boom", "Broken"));
  open();
  awaitTask(controller_->refresh());
  EXPECT_EQ(bell().count, 2);
  const int bellReads = sent("GET", "/api/notifications/unread-count");

  // Started, not awaited, because the state before the answer is what matters here. The controller
  // goes in as a parameter, since a capture would die with the temporary lambda while the
  // coroutine is still suspended.
  Running<bool> marking = startTask([](NotificationsController &c) -> QCoro::Task<bool> {
    co_await c.markRead(QStringLiteral("a"));
    co_return true;
  }(*controller_));
  EXPECT_EQ(idsOf(state()), (QStringList{"a*", "b"})) << "shown read at once";
  processEventsUntil([&] { return marking.done(); });
  EXPECT_EQ(idsOf(state()), (QStringList{"a", "b"}));

  awaitTask(controller_->markAllRead());
  EXPECT_EQ(idsOf(state()), (QStringList{"a", "b"}));
  EXPECT_EQ(bell().count, 2);
  // Two refusals and not one read more: the count is fetched again only after a mark the server
  // accepted.
  EXPECT_EQ(sent("GET", "/api/notifications/unread-count"), bellReads);
}

TEST_F(NotificationsStateTest, ClearDropsExactlyTheOnesReadWhenItWasCalled) {
  server.route("GET", "/api/notifications", page(Json::array({note("a", true), note("b"), note("c", true), note("d")}), false));
  server.route("DELETE", "/api/notifications/cleanup", okData(Json::object({{"removed", 2}})));
  server.route("POST", "/api/notifications/b/read", okData(Json::object()));
  open();
  awaitTask(controller_->refresh());
  // "b" is marked read while the clear is on its way: it stays, read, until the next clear.
  Running<bool> clearing = startTask([](NotificationsController &c) -> QCoro::Task<bool> {
    co_await c.clearRead();
    co_return true;
  }(*controller_));
  awaitTask(controller_->markRead(QStringLiteral("b")));
  processEventsUntil([&] { return clearing.done(); });
  EXPECT_EQ(idsOf(state()), (QStringList{"b", "d"}));
  ASSERT_EQ(sent("DELETE", "/api/notifications/cleanup"), 1);
  EXPECT_EQ(server.requestsTo("DELETE", "/api/notifications/cleanup")[0].query.queryItemValue("mode"), QStringLiteral("read"));

  server.route("DELETE", "/api/notifications/cleanup", errorCode(500, "boom", "Broken"));
  awaitTask(controller_->markAllRead());
  awaitTask(controller_->clearRead());
  EXPECT_EQ(state().items.size(), 2) << "a refused clear changes nothing";
}

TEST_F(NotificationsStateTest, SignedOutTheListIsEmptyAndFinishedAndTheBellIsZero) {
  // SetUp() has stored tokens here too; the null client alone makes this the signed-out case.
  open(nullptr);
  awaitTask(controller_->refresh());
  // started is true though nothing was sent, which tells a finished empty list from one that has
  // yet to load.
  EXPECT_TRUE(state().started);
  EXPECT_FALSE(state().hasMore);
  EXPECT_TRUE(state().items.isEmpty());
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(bell(), (UnreadCount{0, false}));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(NotificationsStateTest, TheBellCountsZeroWhenItsRequestFails) {
  server.route("GET", "/api/notifications/unread-count", errorCode(500, "boom", "Broken"));
  open();
  // A failed request gives a loaded zero, not an error: without a value, bell() would return -1.
  EXPECT_EQ(bell(), (UnreadCount{0, false}));
  // The count comes as text and the flag as a number: "150" has to read as 150, and 1 as true.
  server.route("GET", "/api/notifications/unread-count", okData(Json::object({{"count", "150"}, {"capped", 1}})));
  // Without this the zero from the failed load would still stand, and the new route would not be
  // asked.
  container_->invalidate(unreadNotificationsProvider);
  EXPECT_EQ(bell(), (UnreadCount{150, true}));
}

}  // namespace notifications_state_test
}  // namespace tavro::test::api_client_support
