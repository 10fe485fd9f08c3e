/*
 * Pages two histories by cursor with one template and keeps the vehicle badge counts. refresh
 * loads the first page and replaces the items, while loadMore appends the page behind the stored
 * cursor; both publish a changed copy of the state before and after their wait. They share
 * generation_, which refresh counts up, so an answer that belongs to an earlier generation is
 * thrown away. The two history providers differ only in the client call they pass in.
 */
#include "tavrolinde_mobile/src/state/imei_histories.h"

namespace tavro {

template <class Row>
QCoro::Task<void> ImeiHistoryController<Row>::refresh() {
  const auto alive = this->keepAlive();
  if (this->state().isLoading) co_return;
  ImeiHistoryState<Row> next = this->state();
  if (!client_) {
    next.started = true;
    next.isLoading = false;
    next.error = QStringLiteral("No active workspace");
    this->setState(std::move(next));
    co_return;
  }
  const quint64 generation = ++generation_;
  next.isLoading = true;
  next.error.reset();
  this->setState(std::move(next));
  Result<Page, ImeiCheckerError> page = co_await fetch_(*client_, std::nullopt);
  if (!this->mounted() || generation != generation_) co_return;
  ImeiHistoryState<Row> done = this->state();
  done.isLoading = false;
  done.isLoadingMore = false;  // a next page this refresh superseded is dropped
  if (page.isErr()) {
    // Items, cursor and started stay as they were, so after a failed first load the next loadMore
    // finds started false and calls refresh again.
    done.error = page.error().message();
  } else {
    done.items = page.value().items;
    done.started = true;
    done.nextCursor = page.value().nextCursor;
    done.hasMore = page.value().hasMore;
    done.error.reset();
  }
  this->setState(std::move(done));
}

template <class Row>
QCoro::Task<void> ImeiHistoryController<Row>::loadMore() {
  const auto alive = this->keepAlive();
  const ImeiHistoryState<Row> &now = this->state();
  if (now.isLoading || now.isLoadingMore || !now.hasMore) co_return;
  if (!now.started) {
    co_await refresh();
    co_return;
  }
  ImeiHistoryState<Row> next = now;
  // A request without a cursor is how refresh asks for the first page, so sending one here would
  // append that page a second time.
  if (!next.nextCursor || next.nextCursor->isEmpty() || !client_) {
    next.hasMore = false;
    this->setState(std::move(next));
    co_return;
  }
  // Read, not counted up: isLoadingMore already keeps two next pages apart, and only a refresh
  // makes this one out of date.
  const quint64 generation = generation_;
  const QString cursor = *next.nextCursor;
  next.isLoadingMore = true;
  next.error.reset();
  this->setState(std::move(next));
  Result<Page, ImeiCheckerError> page = co_await fetch_(*client_, cursor);
  if (!this->mounted() || generation != generation_) co_return;
  ImeiHistoryState<Row> done = this->state();
  done.isLoadingMore = false;
  if (page.isErr()) {
    done.error = page.error().message();
  } else {
    done.items.append(page.value().items);
    done.nextCursor = page.value().nextCursor;
    done.hasMore = page.value().hasMore;
  }
  this->setState(std::move(done));
}

// The member functions are defined in this .cpp, so other files can link only against the row
// types instantiated here; a new row type needs its own line.
template class ImeiHistoryController<ImeiCheckOrderSummary>;
template class ImeiHistoryController<ImeiWalletEntry>;

const StateNotifierProvider<ImeiCheckerHistoryController> imeiCheckerHistoryProvider{
    QStringLiteral("imeiCheckerHistoryProvider"),
    [](Ref &ref) {
      return std::make_shared<ImeiCheckerHistoryController>(
          ref.watch(imeiCheckerClientProvider),
          [](ImeiCheckerClient &client, std::optional<QString> cursor) { return client.fetchOrders(std::move(cursor)); });
    },
    Lifetime::autoDispose};

const StateNotifierProvider<ImeiWalletHistoryController> imeiWalletHistoryProvider{
    QStringLiteral("imeiWalletHistoryProvider"),
    [](Ref &ref) {
      return std::make_shared<ImeiWalletHistoryController>(
          ref.watch(imeiCheckerClientProvider), [](ImeiCheckerClient &client, std::optional<QString> cursor) {
            return client.fetchWalletHistory(std::move(cursor));
          });
    },
    Lifetime::autoDispose};

QCoro::Task<void> VehicleAlertsNotifier::refresh() {
  const auto alive = keepAlive();
  if (inFlight_ || !client_) co_return;
  inFlight_ = true;
  try {
    const Result<VehicleAlertCountsDto, VehicleApiError> answer = co_await client_->alertCounts();
    if (answer.isOk() && mounted()) setState(answer.value());
  } catch (...) {
    // The badges keep their counts; nothing is reported.
  }
  // Reached after a failure too, because the handler swallows it. If the flag stayed set, every
  // later refresh would return at once.
  inFlight_ = false;
}

const StateNotifierProvider<VehicleAlertsNotifier> vehicleAlertsProvider{
    QStringLiteral("vehicleAlertsProvider"),
    [](Ref &ref) { return std::make_shared<VehicleAlertsNotifier>(ref.watch(vehicleClientProvider)); }};

// 7 gives "7", or "7+" as a floor; 250 gives "99+" either way.
QString vehicleAlertsBadgeLabel(qint64 count, bool isFloor) {
  QString label = count < 100 ? QString::number(count) : QStringLiteral("99+");
  if (isFloor && !label.endsWith(QLatin1Char('+'))) label += QLatin1Char('+');
  return label;
}

}  // namespace tavro
