/*
 * Keeps a paged, filterable list of sellers in one state value that is replaced as a whole through
 * copyWith and setState. refresh loads the first page, loadMore appends the page behind
 * nextCursor, and the filter methods empty the list and then go through refresh. Each load notes
 * generation_ before it suspends and drops its answer if the number has moved since. The functions
 * and providers at the end load one seller's intakes and connect both loads to the container's
 * current API client.
 */
#include "tavrolinde_mobile/src/state/trade_in_sellers.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <utility>

namespace tavro {

// A none in `changes` means "leave as it is", so it cannot empty nextCursor or error. The two
// clear flags do that, and they win over a value given for the same field because they are applied
// after it.
TradeInSellersState TradeInSellersState::copyWith(const Changes &changes) const {
  TradeInSellersState next = *this;
  if (changes.items) next.items = *changes.items;
  if (changes.started) next.started = *changes.started;
  if (changes.nextCursor) next.nextCursor = changes.nextCursor;
  if (changes.clearNextCursor) next.nextCursor.reset();
  if (changes.hasMore) next.hasMore = *changes.hasMore;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.isLoadingMore) next.isLoadingMore = *changes.isLoadingMore;
  if (changes.totalCount) next.totalCount = *changes.totalCount;
  if (changes.appliedQ) next.appliedQ = *changes.appliedQ;
  if (changes.appliedNid) next.appliedNid = *changes.appliedNid;
  if (changes.error) next.error = changes.error;
  if (changes.clearError) next.error.reset();
  return next;
}

TradeInSellersController::TradeInSellersController(ApiSource api) : StateNotifier(TradeInSellersState{}), api_(std::move(api)) {}

TradeInSellersController::TradeInSellersController(std::shared_ptr<ApiClient> api)
    : TradeInSellersController(ApiSource([api = std::move(api)] { return api; })) {}

namespace {
std::optional<QString> sellersFilterArg(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); }
}  // namespace

QCoro::Task<void> TradeInSellersController::refresh() {
  // Held until the coroutine ends, since members are used again after the co_await.
  const auto alive = keepAlive();
  // A second refresh during a first-page load is dropped, not queued.
  if (state().isLoading) co_return;
  const quint64 generation = ++generation_;  // a next page still loading belongs to the rows this replaces
  const QString q = state().appliedQ;
  const QString nid = state().appliedNid;
  // isLoadingMore is cleared here because the next page now superseded returns at its generation
  // check and never clears its own flag; left set, it would block loadMore for good.
  setState(state().copyWith({.isLoading = true, .isLoadingMore = false, .clearError = true}));
  Result<TradeInSellersPage, AuthApiError> page =
      co_await fetchTradeInSellersPage(api_(), sellersFilterArg(q), std::nullopt, kPageSize, sellersFilterArg(nid));
  // A stale answer changes nothing, not even isLoading, which by now belongs to the newer load.
  if (!mounted() || generation != generation_) co_return;
  if (page.isErr()) {
    // `started` is left alone, so after a failed first load the next loadMore runs refresh again.
    setState(state().copyWith({.isLoading = false, .error = page.error().message()}));
    co_return;
  }
  const TradeInSellersPage &got = page.value();
  // A page without a cursor needs clearNextCursor: the none in nextCursor alone would keep the
  // previous page's cursor.
  setState(state().copyWith({.items = got.items,
                             .started = true,
                             .nextCursor = got.nextCursor,
                             .hasMore = got.hasMore,
                             .isLoading = false,
                             .totalCount = got.totalCount,
                             .clearNextCursor = !got.nextCursor}));
}

QCoro::Task<void> TradeInSellersController::loadMore() {
  const auto alive = keepAlive();
  if (state().isLoading || state().isLoadingMore || !state().hasMore) co_return;
  if (!state().started) {
    co_await refresh();
    co_return;
  }
  // More rows are promised but there is no cursor to ask with. Ending the list here makes later
  // calls return at the first check.
  if (!state().nextCursor || state().nextCursor->isEmpty()) {
    setState(state().copyWith({.hasMore = false}));
    co_return;
  }
  // Read, not raised: a next page supersedes nothing, while a refresh or a filter change raises
  // the number and so voids this load.
  const quint64 generation = generation_;
  const QString cursor = *state().nextCursor;
  const QString q = state().appliedQ;
  const QString nid = state().appliedNid;
  setState(state().copyWith({.isLoadingMore = true, .clearError = true}));
  Result<TradeInSellersPage, AuthApiError> page =
      co_await fetchTradeInSellersPage(api_(), sellersFilterArg(q), cursor, kPageSize, sellersFilterArg(nid));
  if (!mounted() || generation != generation_) co_return;
  if (page.isErr()) {
    // nextCursor is unchanged after a failure, so the next call asks for the same page again.
    setState(state().copyWith({.isLoadingMore = false, .error = page.error().message()}));
    co_return;
  }
  const TradeInSellersPage &got = page.value();
  // The new rows go behind those shown: 50 rows and a page of 30 make 80.
  QList<TradeInSellerRow> rows = state().items;
  rows.append(got.items);
  setState(state().copyWith({.items = std::move(rows),
                             .nextCursor = got.nextCursor,
                             .hasMore = got.hasMore,
                             .isLoadingMore = false,
                             .totalCount = got.totalCount,
                             .clearNextCursor = !got.nextCursor}));
}

QCoro::Task<void> TradeInSellersController::applyFilter(QString q, QString nid) {
  const auto alive = keepAlive();
  ++generation_;  // the load still running belongs to the old filter: its answer is dropped
  // isLoading must be false before refresh runs, or refresh would return at its first check while
  // an older load is still out. totalCount is not reset, so the old filter's count stays until a
  // page arrives.
  TradeInSellersState fresh = state().copyWith({.items = QList<TradeInSellerRow>{},
                                                .started = false,
                                                .hasMore = true,
                                                .isLoading = false,
                                                .isLoadingMore = false,
                                                .appliedQ = std::move(q),
                                                .appliedNid = std::move(nid),
                                                .clearNextCursor = true});
  setState(std::move(fresh));
  // refresh raises generation_ once more, say from 4 to 5; only a difference from the noted number
  // matters, not its size.
  co_await refresh();
}

QCoro::Task<void> TradeInSellersController::applySearch(QString text) {
  const auto alive = keepAlive();
  // The two filters exclude each other: applying one empties the other, and a blank text loads the
  // unfiltered list.
  co_await applyFilter(trimText(text), QString());
}

QCoro::Task<void> TradeInSellersController::applyNid(QString text) {
  const auto alive = keepAlive();
  co_await applyFilter(QString(), trimText(text));
}

QCoro::Task<void> TradeInSellersController::clearFilters() {
  const auto alive = keepAlive();
  if (!state().hasActiveFilter()) co_return;
  co_await applyFilter(QString(), QString());
}

QCoro::Task<Result<QList<TradeInListItem>, AuthApiError>> fetchSellerIntakes(std::shared_ptr<ApiClient> api, QString search) {
  const QString text = trimText(search);
  if (!api || text.isEmpty()) co_return Ok(QList<TradeInListItem>{});
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("50")}, {QStringLiteral("q"), text}};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/trade-ins"), std::move(options));
  if (answer.isErr()) co_return Err(answer.error());
  QList<TradeInListItem> rows;
  try {
    // A missing or null "items" is an empty list. Any other non-list throws to the catch below,
    // which reports it under status 200 because the request itself succeeded.
    const Json *items = findField(answer.value(), "items");
    if (items && !items->is_null() && !items->is_array()) throw std::runtime_error("\"items\" is not a list");
    if (items && items->is_array()) {
      for (const Json &element : *items) {
        // Elements that are not objects are skipped, but an exception while reading one fails the
        // whole list, with no partial rows returned.
        if (element.is_object()) rows.append(TradeInListItem::fromJson(element));
      }
    }
  } catch (const std::exception &fault) {
    co_return Err(AuthApiError::server(200, std::nullopt,
                                       QStringLiteral("Malformed trade-in list: ") + QString::fromUtf8(fault.what())));
  }
  co_return Ok(std::move(rows));
}

const StateNotifierProvider<TradeInSellersController> tradeInSellersProvider{
    QStringLiteral("tradeInSellersProvider"),
    [](Ref &ref) {
      ProviderContainer &container = ref.container();
      // Captures the container by reference, so the container must outlive the controller. The
      // client is read and not watched, so a new client does not by itself rebuild the controller.
      return std::make_shared<TradeInSellersController>([&container] { return container.read(apiClientProvider); });
    },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<TradeInListItem>, QString> sellerIntakesProvider{
    QStringLiteral("sellerIntakesProvider"),
    [](Ref ref, QString search) -> QCoro::Task<QList<TradeInListItem>> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      Result<QList<TradeInListItem>, AuthApiError> rows = co_await fetchSellerIntakes(std::move(api), std::move(search));
      // A provider's future carries failure as an exception, so the error result is turned into
      // one here.
      if (rows.isErr()) throw ApiErrorException(rows.error());
      co_return rows.value();
    },
    Lifetime::autoDispose};

TradeInSellerSearch tradeInSellerSearch(ProviderContainer &container) {
  // Captures the client and no reference to the container. No cursor and no ID filter are passed,
  // so each query gets a first page only.
  return [api = container.read(apiClientProvider)](QString query, int limit) {
    return fetchTradeInSellersPage(api, std::move(query), std::nullopt, limit);
  };
}

}  // namespace tavro
