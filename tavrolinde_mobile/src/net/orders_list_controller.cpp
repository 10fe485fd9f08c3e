/*
 * Loads the orders list page by page and publishes each step as a new OrdersListState. A load
 * marks its flag, awaits the client, then stores rows or an error. The shared generation number
 * ties an answer to the load that asked for it: refresh and a filter change bump it, while a
 * next-page load only remembers it, so an overtaken answer is dropped.
 */
#include "tavrolinde_mobile/src/net/orders_list_controller.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

OrdersListState OrdersListState::copyWith(Changes changes) const {
  OrdersListState next = *this;
  if (changes.items) next.items = std::move(*changes.items);
  if (changes.page) next.page = *changes.page;
  if (changes.hasMore) next.hasMore = *changes.hasMore;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.started) next.started = *changes.started;
  if (changes.error) next.error = std::move(changes.error);
  // Runs last so that it wins over a given error; an absent error field means "keep", so clearing
  // needs a flag of its own.
  if (changes.clearError) next.error.reset();
  return next;
}

QCoro::Task<void> OrdersListController::refresh() {
  if (state().isLoading) co_return;
  const auto alive = keepAlive();
  // A next-page load still running belongs to the rows this load replaces.
  const quint64 generation = ++generation_;
  // The next-page flag is reset here because the overtaken load returns at its generation check
  // without touching the state.
  setState(state().copyWith({.isLoading = true, .isLoadingMore = false, .clearError = true}));
  const std::shared_ptr<OrdersClient> client = ref_.read(ordersClientProvider);
  if (!client) {
    // Rows already shown stay, and hasMore false makes later loadMore calls stop early.
    setState(state().copyWith({.hasMore = false, .isLoading = false, .started = true}));
    co_return;
  }
  const OrdersResult<OrdersPage> answer = co_await client->listOrders(1, state().statusFilter);
  if (!mounted() || generation != generation_) co_return;
  if (answer.isErr()) {
    // page and hasMore stay as they were: after a failed very first load page is 0, so loadMore
    // asks for page 1.
    setState(state().copyWith({.isLoading = false, .started = true, .error = answer.error()}));
    co_return;
  }
  const OrdersPage &page = answer.value();
  // Built from defaults, so both loading flags and the error are cleared along with the old rows.
  OrdersListState next;
  next.items = page.items;
  next.statusFilter = state().statusFilter;
  next.started = true;
  next.page = page.page;
  next.hasMore = page.hasMore;
  setState(std::move(next));
}

QCoro::Task<void> OrdersListController::loadMore() {
  const auto alive = keepAlive();
  if (!state().started) {
    co_await refresh();
    co_return;
  }
  if (state().isLoading || state().isLoadingMore || !state().hasMore) co_return;
  const std::shared_ptr<OrdersClient> client = ref_.read(ordersClientProvider);
  if (!client) co_return;
  // Taken without a bump, so a refresh started during the wait makes this answer stale.
  const quint64 generation = generation_;
  setState(state().copyWith({.isLoadingMore = true, .clearError = true}));
  const OrdersResult<OrdersPage> answer = co_await client->listOrders(state().page + 1, state().statusFilter);
  if (!mounted() || generation != generation_) co_return;
  if (answer.isErr()) {
    setState(state().copyWith({.isLoadingMore = false, .error = answer.error()}));
    co_return;
  }
  const OrdersPage &page = answer.value();
  QList<OrderListItem> rows = state().items;
  // Rows are appended as answered, without a check for an order already listed.
  rows.append(page.items);
  setState(state().copyWith({.items = std::move(rows), .page = page.page, .hasMore = page.hasMore, .isLoadingMore = false}));
}

QCoro::Task<void> OrdersListController::setStatusFilter(std::optional<OrderStatus> status) {
  if (status == state().statusFilter) co_return;
  const auto alive = keepAlive();
  // Whatever runs was asked under the old filter.
  ++generation_;
  OrdersListState initial;
  initial.statusFilter = status;
  // The fresh state has isLoading false; otherwise refresh would return at once while a load of
  // the old filter is still running.
  setState(std::move(initial));
  co_await refresh();
}

const StateNotifierProvider<OrdersListController> ordersListControllerProvider{
    QStringLiteral("ordersListControllerProvider"),
    [](Ref &ref) {
      auto controller = std::make_shared<OrdersListController>(ref);
      fireAndForget(controller->refresh(), QStringLiteral("orders_list.refresh"));
      return controller;
    },
    Lifetime::autoDispose};

}  // namespace tavro
