#include "tavrolinde_mobile/src/state/storefront_analytics.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

namespace storefront_analytics_state_detail {

// One member's report: the client is watched before the first wait, so a change of workspace rebuilds every
// member; without one the member fails and asks nothing. `ask` is copied into the coroutine's own frame.
template <class Report, class Key, class Ask>
QCoro::Task<Report> askClient(Ref ref, Key key, Ask ask) {
  const std::shared_ptr<StorefrontAnalyticsClient> client = ref.watch(storefrontAnalyticsClientProvider);
  if (!client) throw StorefrontNetworkError(QStringLiteral("No active workspace"));
  co_return co_await ask(*client, key);
}

// The create of a family whose member for `key` is `ask(client, key)`.
template <class Report, class Key, class Ask>
auto clientReportCreate(Ask ask) {
  return [ask](Ref ref, Key key) { return askClient<Report>(std::move(ref), std::move(key), ask); };
}

// The create of a family of one range whose member is the client's `fetch` of that range.
template <class Report>
auto clientRangeCreate(QCoro::Task<Report> (StorefrontAnalyticsClient::*fetch)(AnalyticsRange)) {
  return clientReportCreate<Report, AnalyticsRange>(
      [fetch](StorefrontAnalyticsClient &client, AnalyticsRange range) { return (client.*fetch)(range); });
}

}  // namespace storefront_analytics_state_detail

namespace sasd = storefront_analytics_state_detail;

const FutureProviderFamily<AnalyticsOverview, AnalyticsRange> analyticsOverviewProvider{
    QStringLiteral("analyticsOverviewProvider"),
    sasd::clientReportCreate<AnalyticsOverview, AnalyticsRange>(
        [](StorefrontAnalyticsClient &client, AnalyticsRange range) { return client.fetchOverview(range, true); }),
    Lifetime::autoDispose};

const FutureProviderFamily<SalesReport, AnalyticsRange> analyticsSalesProvider{
    QStringLiteral("analyticsSalesProvider"), sasd::clientRangeCreate(&StorefrontAnalyticsClient::fetchSales),
    Lifetime::autoDispose};

const FutureProviderFamily<FunnelReport, AnalyticsRange> analyticsFunnelProvider{
    QStringLiteral("analyticsFunnelProvider"), sasd::clientRangeCreate(&StorefrontAnalyticsClient::fetchFunnel),
    Lifetime::autoDispose};

const FutureProviderFamily<TopProductsReport, TopProductsKey> analyticsTopProductsProvider{
    QStringLiteral("analyticsTopProductsProvider"),
    sasd::clientReportCreate<TopProductsReport, TopProductsKey>(
        [](StorefrontAnalyticsClient &client, TopProductsKey key) { return client.fetchTopProducts(key.range, key.sort); }),
    Lifetime::autoDispose};

const FutureProviderFamily<SearchTermsReport, AnalyticsRange> analyticsSearchTermsProvider{
    QStringLiteral("analyticsSearchTermsProvider"), sasd::clientRangeCreate(&StorefrontAnalyticsClient::fetchSearchTerms),
    Lifetime::autoDispose};

const FutureProviderFamily<GeoTrafficReport, AnalyticsRange> analyticsGeoProvider{
    QStringLiteral("analyticsGeoProvider"), sasd::clientRangeCreate(&StorefrontAnalyticsClient::fetchGeoTraffic),
    Lifetime::autoDispose};

}  // namespace tavro
