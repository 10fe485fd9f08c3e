// The state of the online orders list: the rows loaded so far under a status filter, page by page, with
// the loading flags and the last failure.
//
// One first-page load runs at a time and a next page only while no load runs. A load is superseded by a
// change of filter, and a next-page load also by a refresh: the answer of a superseded load is dropped, so
// a slow page of the old filter never lands under the new one. A failed load keeps the rows shown.
#pragma once

#include "tavrolinde_mobile/src/net/orders_client.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

struct OrdersListState {
  QList<OrderListItem> items;
  std::optional<OrderStatus> statusFilter;  // none: all orders
  bool started = false;                     // a first load has finished
  qint64 page = 0;                          // the last page loaded, from 1
  bool hasMore = true;
  bool isLoading = false;      // a first-page load runs
  bool isLoadingMore = false;  // a next-page load runs
  std::optional<OrdersError> error;

  // Each given field replaces its own; `clearError` empties the error whatever `error` says. The filter
  // never changes here.
  struct Changes {
    std::optional<QList<OrderListItem>> items = std::nullopt;
    std::optional<qint64> page = std::nullopt;
    std::optional<bool> hasMore = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<bool> isLoadingMore = std::nullopt;
    std::optional<bool> started = std::nullopt;
    std::optional<OrdersError> error = std::nullopt;
    bool clearError = false;
  };
  OrdersListState copyWith(Changes changes) const;

  bool operator==(const OrdersListState &) const = default;
};

class OrdersListController : public StateNotifier<OrdersListState> {
 public:
  explicit OrdersListController(Ref ref) : StateNotifier(OrdersListState{}), ref_(std::move(ref)) {}

  // The first page under the current filter; nothing while a first-page load runs.
  QCoro::Task<void> refresh();
  // The next page (the first when nothing was loaded yet); only while no load runs and more exist.
  QCoro::Task<void> loadMore();
  // Starts again from the first page under the new filter; nothing when it is the current one.
  QCoro::Task<void> setStatusFilter(std::optional<OrderStatus> status);

 private:
  Ref ref_;
  // Bumped by every load that supersedes the ones running.
  quint64 generation_ = 0;
};

// A controller per watching screen; creating it starts the first load.
extern const StateNotifierProvider<OrdersListController> ordersListControllerProvider;

}  // namespace tavro
