#include "tavrolinde_mobile/src/state/storefront_analytics.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

namespace storefront_analytics_state_detail {

// Watched before the first wait, so a change of workspace rebuilds every member.
std::shared_ptr<StorefrontAnalyticsClient> clientOf(Ref &ref) {
  std::shared_ptr<StorefrontAnalyticsClient> client = ref.watch(storefrontAnalyticsClientProvider);
  if (!client) throw StorefrontNetworkError(QStringLiteral("No active workspace"));
  return client;
}

}  // namespace storefront_analytics_state_detail

namespace sasd = storefront_analytics_state_detail;

const FutureProviderFamily<AnalyticsOverview, AnalyticsRange> analyticsOverviewProvider{
    QStringLiteral("analyticsOverviewProvider"),
    [](Ref ref, AnalyticsRange range) -> QCoro::Task<AnalyticsOverview> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchOverview(range, true);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<SalesReport, AnalyticsRange> analyticsSalesProvider{
    QStringLiteral("analyticsSalesProvider"),
    [](Ref ref, AnalyticsRange range) -> QCoro::Task<SalesReport> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchSales(range);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<FunnelReport, AnalyticsRange> analyticsFunnelProvider{
    QStringLiteral("analyticsFunnelProvider"),
    [](Ref ref, AnalyticsRange range) -> QCoro::Task<FunnelReport> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchFunnel(range);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<TopProductsReport, TopProductsKey> analyticsTopProductsProvider{
    QStringLiteral("analyticsTopProductsProvider"),
    [](Ref ref, TopProductsKey key) -> QCoro::Task<TopProductsReport> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchTopProducts(key.range, key.sort);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<SearchTermsReport, AnalyticsRange> analyticsSearchTermsProvider{
    QStringLiteral("analyticsSearchTermsProvider"),
    [](Ref ref, AnalyticsRange range) -> QCoro::Task<SearchTermsReport> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchSearchTerms(range);
    },
    Lifetime::autoDispose};

const FutureProviderFamily<GeoTrafficReport, AnalyticsRange> analyticsGeoProvider{
    QStringLiteral("analyticsGeoProvider"),
    [](Ref ref, AnalyticsRange range) -> QCoro::Task<GeoTrafficReport> {
      const std::shared_ptr<StorefrontAnalyticsClient> client = sasd::clientOf(ref);
      co_return co_await client->fetchGeoTraffic(range);
    },
    Lifetime::autoDispose};

}  // namespace tavro
