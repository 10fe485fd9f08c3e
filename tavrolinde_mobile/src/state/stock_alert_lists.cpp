/*
 * Loads the two inventory lists behind their provider families, each through a client that is
 * watched, so a new client loads the list again. They treat a missing client differently: the
 * stock search answers an empty snapshot marked isMock, while the expiry list throws. Failed
 * requests are thrown in both, wrapped in an exception that carries the client's error.
 */
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"

namespace tavro {

namespace stock_alert_lists_detail {

QCoro::Task<NetworkStockSnapshot> loadNetworkStock(Ref ref, NetworkStockQuery query) {
  const std::shared_ptr<NetworkStockClient> client = ref.watch(networkStockClientProvider);
  if (!client) co_return NetworkStockSnapshot{{}, true};
  // A query without text searches for the empty string, the same request as a query whose text is
  // empty, although the two are separate members of the family.
  const Result<NetworkStockPage, AuthApiError> page = co_await client->search(query.q.value_or(QString()));
  if (page.isErr()) throw ApiErrorException(page.error());
  co_return NetworkStockSnapshot{page.value().items, false};
}

QCoro::Task<ExpiryAlertsPage> loadExpiryAlerts(Ref ref, ExpiryAlertsQuery) {
  const std::shared_ptr<ExpiryAlertsClient> client = ref.watch(expiryAlertsClientProvider);
  if (!client) throw ExpiryAlertsException(expiryAlertsMissingWorkspaceError());
  const ExpiryAlertsResult<ExpiryAlertsPage> page = co_await client->fetchAlerts();
  if (page.isErr()) throw ExpiryAlertsException(page.error());
  co_return page.value();
}

}  // namespace stock_alert_lists_detail

ExpiryAlertsError expiryAlertsMissingWorkspaceError() {
  return ExpiryAlertsError(ExpiryAlertsErrorKind::missingWorkspace,
                           QStringLiteral("No active workspace \u2014 sign in first"));
}

const FutureProviderFamily<NetworkStockSnapshot, NetworkStockQuery> networkStockListProvider{
    QStringLiteral("networkStockListProvider"),
    [](Ref ref, NetworkStockQuery query) {
      return stock_alert_lists_detail::loadNetworkStock(std::move(ref), std::move(query));
    },
    Lifetime::autoDispose};

const FutureProviderFamily<ExpiryAlertsPage, ExpiryAlertsQuery> expiryAlertsProvider{
    QStringLiteral("expiryAlertsProvider"),
    [](Ref ref, ExpiryAlertsQuery query) {
      return stock_alert_lists_detail::loadExpiryAlerts(std::move(ref), std::move(query));
    },
    Lifetime::autoDispose};

}  // namespace tavro
