// The online orders list against a loopback server: the first load its provider starts, next pages, the
// filter chips, failures that keep the rows, and a page of the old filter that answers after a change.
#include "tavrolinde_mobile/src/net/orders_list_controller.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace orders_list_controller_test {

using Response = LoopbackHttpResponse;

// A page of `count` rows whose ids start with `prefix`.
Response pageOf(const std::string &prefix, int count, bool hasMore) {
  // Row i gets the id prefix + i, so pageOf("b", 5, false) holds b0 to b4. has_more is sent as
  // given and does not follow from count, so a test decides by itself whether another page is on
  // offer.
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back(Json::object({{"id", prefix + std::to_string(i)}}));
  return okData(Json::object({{"items", items}, {"has_more", hasMore}}));
}

// Keeps the order of the rows, so comparing the result checks order and duplicates as well as the
// number of rows.
QStringList idsOf(const OrdersListState &state) {
  QStringList ids;
  for (const OrderListItem &item : state.items) ids.append(item.id);
  return ids;
}

// A controller that has loaded nothing yet (the list's own provider starts a load at once).
const StateNotifierProvider<OrdersListController> idleController{
    QStringLiteral("idleOrdersListController"), [](Ref &ref) { return std::make_shared<OrdersListController>(ref); },
    Lifetime::autoDispose};

// Wraps a task without a result in one that gives true, so that a test can leave it running and
// poll done(). The lambda takes the task as a parameter because a coroutine's frame keeps its
// parameters; a capture would die with the temporary closure, while the task may still be waiting
// for a reply.
Running<bool> started(QCoro::Task<void> task) {
  return startTask([](QCoro::Task<void> inner) -> QCoro::Task<bool> {
    co_await std::move(inner);
    co_return true;
  }(std::move(task)));
}

// open() has to come before state() and settled(), which go through controller_. Tests that need a
// controller with no load under way build their own container from idleController and use neither.
class OrdersListControllerTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
  }

  // The container and the controller its provider made (which starts the first load).
  void open(std::shared_ptr<ApiClient> api) {
    // The override has to be in place when the container is made, because the provider starts
    // loading as soon as it is listened to. A null api stands for being signed out.
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, api)});
    subscription_.emplace(container_->listen(ordersListControllerProvider, [](const auto &, const auto &) {}));
    controller_ = &container_->notifier(ordersListControllerProvider);
  }
  void open() { open(makeClient()); }

  const OrdersListState &state() { return controller_->state(); }
  // True once neither kind of load is running. It would also be true before a load had begun, so
  // it relies on open() returning with isLoading already set.
  bool settled() { return processEventsUntil([&] { return !state().isLoading && !state().isLoadingMore; }); }

  // Members are destroyed in reverse order, so the subscription ends before the container it
  // listens to. controller_ owns nothing and is valid only while the container keeps the
  // controller.
  std::unique_ptr<ProviderContainer> container_;
  std::optional<ProviderSubscription> subscription_;
  OrdersListController *controller_ = nullptr;
};

TEST_F(OrdersListControllerTest, TheProviderLoadsTheFirstPageAndNextPagesFollow) {
  // Queued answers are used up in order: 20 rows with more to come, then 5 rows that end the list.
  server.enqueue("GET", "/api/orders", {pageOf("a", 20, true), pageOf("b", 5, false)});
  open();
  EXPECT_TRUE(state().isLoading);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(state().started);
  EXPECT_EQ(state().page, 1);
  EXPECT_EQ(state().items.size(), 20);
  awaitTask(controller_->loadMore());
  EXPECT_EQ(state().page, 2);
  EXPECT_FALSE(state().hasMore);
  // Position 19 is the last row of the first page, so the 6 ids from there to the end of the 25
  // rows show that the second page was appended, with no row lost or repeated at the seam.
  EXPECT_EQ(idsOf(state()).mid(19), (QStringList{"a19", "b0", "b1", "b2", "b3", "b4"}));
  // Nothing more to load: no request.
  awaitTask(controller_->loadMore());
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(1).query.queryItemValue("page"), "2");
}

TEST_F(OrdersListControllerTest, LoadMoreBeforeAnyLoadAsksForTheFirstPage) {
  server.route("GET", "/api/orders", pageOf("a", 3, false));
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  // The idle provider is autoDispose, so this subscription has to stay in scope for as long as the
  // controller reference is used.
  const ProviderSubscription keep = container.listen(idleController, [](const auto &, const auto &) {});
  OrdersListController &controller = container.notifier(idleController);
  EXPECT_FALSE(controller.state().started);
  // With nothing loaded yet, the next page is page 1 and not page 2, and the load marks the list
  // as started just as a first load does.
  awaitTask(controller.loadMore());
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).query.queryItemValue("page"), "1");
  EXPECT_EQ(controller.state().page, 1);
  EXPECT_TRUE(controller.state().started);
}

TEST_F(OrdersListControllerTest, TheCurrentFilterAgainDoesNotReload) {
  server.route("GET", "/api/orders", pageOf("a", 2, false));
  open();
  ASSERT_TRUE(settled());
  // A new list has no status filter, so setting none changes nothing and the count stays at 1.
  // Going to delivered sends a second request; setting delivered again does not send a third.
  awaitTask(controller_->setStatusFilter(std::nullopt));
  EXPECT_EQ(server.requestCount(), 1);
  awaitTask(controller_->setStatusFilter(OrderStatus::delivered));
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(1).query.queryItemValue("status"), "delivered");
  awaitTask(controller_->setStatusFilter(OrderStatus::delivered));
  EXPECT_EQ(server.requestCount(), 2);
  EXPECT_EQ(state().statusFilter, OrderStatus::delivered);
}

TEST_F(OrdersListControllerTest, AFailedPageKeepsTheRowsAndTheNextLoadClearsTheError) {
  // The three answers serve the first load, the failing loadMore() and the loadMore() after it.
  server.enqueue("GET", "/api/orders",
                 {pageOf("a", 20, true), errorCode(400, "bad_page", "No such page"), pageOf("b", 1, false)});
  open();
  ASSERT_TRUE(settled());
  awaitTask(controller_->loadMore());
  EXPECT_EQ(state().items.size(), 20);
  EXPECT_EQ(state().page, 1);
  // page and hasMore must stay as they were before the failure. loadMore() sends nothing once
  // hasMore is false, so a failure that cleared it would leave no way to ask for the page again.
  EXPECT_TRUE(state().hasMore);
  EXPECT_FALSE(state().isLoadingMore);
  ASSERT_TRUE(state().error.has_value());
  EXPECT_EQ(state().error->code(), "bad_page");
  awaitTask(controller_->loadMore());
  EXPECT_FALSE(state().error.has_value());
  // 20 rows of the first page and 1 of the second; the failed attempt added none.
  EXPECT_EQ(state().items.size(), 21);

  server.enqueue("GET", "/api/orders", errorCode(403, "forbidden", "No access"));
  awaitTask(controller_->refresh());
  EXPECT_EQ(state().items.size(), 21) << "a failed refresh keeps the rows shown";
  EXPECT_FALSE(state().isLoading);
  ASSERT_TRUE(state().error.has_value());
  EXPECT_EQ(state().error->typeName(), "OrdersRequestError");
}

TEST_F(OrdersListControllerTest, APageOfTheOldFilterAnsweringAfterAChangeIsDropped) {
  const auto gate = LoopbackHttpGate::create();
  // Only the page of all orders is held at the gate, so the delivered page can overtake it
  // although it was asked for later.
  server.route("GET", "/api/orders", [&](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue("status") == "delivered") return pageOf("delivered-", 2, false);
    return pageOf("all-", 20, true).heldBy(gate);
  });
  ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
  const ProviderSubscription keep = container.listen(idleController, [](const auto &, const auto &) {});
  OrdersListController &controller = container.notifier(idleController);
  Running<bool> allOrders = started(controller.refresh());
  // The old request must have reached the server before the filter changes; otherwise there might
  // be no late answer to drop.
  ASSERT_TRUE(server.waitForRequests(1));
  awaitTask(controller.setStatusFilter(OrderStatus::delivered));
  EXPECT_EQ(idsOf(controller.state()), (QStringList{"delivered-0", "delivered-1"}));
  // The slow page of all orders arrives now, and is dropped.
  gate->release();
  // Waits until the old refresh has run to its end. Checking right after the release could pass
  // merely because the late page had not been handled yet.
  ASSERT_TRUE(processEventsUntil([&] { return allOrders.done(); }));
  EXPECT_EQ(idsOf(controller.state()), (QStringList{"delivered-0", "delivered-1"}));
  EXPECT_EQ(controller.state().statusFilter, OrderStatus::delivered);
  // The dropped page said there was more, the delivered one that there was not, so false shows
  // that the late answer left the paging alone too.
  EXPECT_FALSE(controller.state().hasMore);
  EXPECT_FALSE(controller.state().isLoading);
}

TEST_F(OrdersListControllerTest, ARefreshSupersedesARunningNextPage) {
  const auto gate = LoopbackHttpGate::create();
  server.route("GET", "/api/orders", [&](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue("page") == "2") return pageOf("late-", 20, true).heldBy(gate);
    return pageOf("first-", 20, true);
  });
  open();
  ASSERT_TRUE(settled());
  Running<bool> more = started(controller_->loadMore());
  // The first load was request one, so the second is the next page, now held at the gate.
  ASSERT_TRUE(server.waitForRequests(2));
  EXPECT_TRUE(state().isLoadingMore);
  awaitTask(controller_->refresh());
  // The refresh itself ends the loading-more state, although the superseded loadMore() is still
  // waiting for its answer.
  EXPECT_FALSE(state().isLoadingMore);
  gate->release();
  ASSERT_TRUE(processEventsUntil([&] { return more.done(); }));
  // Had the late page been appended there would be 40 rows and page would be 2.
  EXPECT_EQ(state().items.size(), 20);
  EXPECT_EQ(state().page, 1);
  EXPECT_TRUE(idsOf(state()).first().startsWith("first-"));
}

TEST_F(OrdersListControllerTest, SignedOutTheListIsStartedAndEmpty) {
  // Without a client the load ends at once as an empty list with no error. hasMore is false, so
  // the loadMore() below has nothing to ask for either.
  open(nullptr);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(state().started);
  EXPECT_TRUE(state().items.isEmpty());
  EXPECT_FALSE(state().hasMore);
  EXPECT_FALSE(state().error.has_value());
  awaitTask(controller_->loadMore());
  EXPECT_FALSE(state().hasMore);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST(OrdersListStateTest, CopyWithReplacesOnlyWhatItIsGiven) {
  OrdersListState state;
  state.statusFilter = OrderStatus::preparing;
  state.error = OrdersError::network(QStringLiteral("down"));
  const OrdersListState kept = state.copyWith({.page = 4});
  EXPECT_EQ(kept.page, 4);
  EXPECT_EQ(kept.statusFilter, OrderStatus::preparing);
  EXPECT_TRUE(kept.error.has_value());
  // A field left out keeps its value, so leaving out error cannot clear it; that takes clearError,
  // which wins even when a new error is passed along with it.
  const OrdersListState cleared = state.copyWith({.error = OrdersError::server(QStringLiteral("x")), .clearError = true});
  EXPECT_FALSE(cleared.error.has_value());
}

}  // namespace orders_list_controller_test
}  // namespace tavro::test::api_client_support
