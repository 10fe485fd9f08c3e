// The used-device sellers registry as a list the screen watches: the first page for the filter in force,
// further pages on demand, a free-text or an exact government-ID filter, and one seller's past buybacks.
//
// A filter change supersedes a load still running: its answer is dropped and the new filter's first page
// loads at once, so rows of an older filter never show under a newer one. Every failed load, a page that
// cannot be read included, ends the load, keeps the rows shown and keeps the message in `error`.
#pragma once

#include "tavrolinde_mobile/src/net/trade_in_sellers_client.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <functional>

namespace tavro {

struct TradeInSellersState {
  QList<TradeInSellerRow> items;
  bool started = false;
  std::optional<QString> nextCursor;
  bool hasMore = true;
  bool isLoading = false;
  bool isLoadingMore = false;
  qint64 totalCount = 0;
  QString appliedQ;
  QString appliedNid;
  std::optional<QString> error;

  struct Changes {
    std::optional<QList<TradeInSellerRow>> items = std::nullopt;
    std::optional<bool> started = std::nullopt;
    std::optional<QString> nextCursor = std::nullopt;
    std::optional<bool> hasMore = std::nullopt;
    std::optional<bool> isLoading = std::nullopt;
    std::optional<bool> isLoadingMore = std::nullopt;
    std::optional<qint64> totalCount = std::nullopt;
    std::optional<QString> appliedQ = std::nullopt;
    std::optional<QString> appliedNid = std::nullopt;
    std::optional<QString> error = std::nullopt;
    bool clearNextCursor = false;
    bool clearError = false;
  };
  TradeInSellersState copyWith(const Changes &changes) const;
  bool hasActiveFilter() const { return !appliedQ.isEmpty() || !appliedNid.isEmpty(); }
  bool operator==(const TradeInSellersState &) const = default;
};

class TradeInSellersController : public StateNotifier<TradeInSellersState> {
 public:
  static constexpr int kPageSize = 50;
  using ApiSource = std::function<std::shared_ptr<ApiClient>()>;

  // The API client is asked for at the start of every load, so a workspace change reaches the next one.
  explicit TradeInSellersController(ApiSource api);
  // Always this client (tests, a fixed workspace).
  explicit TradeInSellersController(std::shared_ptr<ApiClient> api);

  QCoro::Task<void> refresh();
  QCoro::Task<void> loadMore();
  QCoro::Task<void> applySearch(QString text);
  QCoro::Task<void> applyNid(QString text);
  // Nothing (no reload) without a filter in force.
  QCoro::Task<void> clearFilters();

 private:
  QCoro::Task<void> applyFilter(QString q, QString nid);

  ApiSource api_;
  quint64 generation_ = 0;
};

// GET "/api/trade-ins" with "limit" 50 and the trimmed text as "q"; a blank text or no client gives no rows
// and sends nothing. An "items" that is not a list is an AuthServerError.
QCoro::Task<Result<QList<TradeInListItem>, AuthApiError>> fetchSellerIntakes(std::shared_ptr<ApiClient> api, QString search);

extern const StateNotifierProvider<TradeInSellersController> tradeInSellersProvider;
// One seller's past buybacks by a search text (the seller's phone); fails with ApiErrorException.
extern const FutureProviderFamily<QList<TradeInListItem>, QString> sellerIntakesProvider;

// The intake form's seller search: the first `limit` sellers matching a typed query, over the API client of
// the workspace active when the search was made (the empty page, nothing sent, without one).
using TradeInSellerSearch = std::function<QCoro::Task<Result<TradeInSellersPage, AuthApiError>>(QString query, int limit)>;
TradeInSellerSearch tradeInSellerSearch(ProviderContainer &container);

}  // namespace tavro
