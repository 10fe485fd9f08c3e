// The website analytics reports as providers: one auto-disposing family per report, keyed by the range
// (the top products by range and order), each a call of the storefront analytics client. Without an active
// workspace every one fails with a StorefrontNetworkError "No active workspace" and asks nothing.
#pragma once

#include "tavrolinde_mobile/src/net/storefront_analytics_client.h"
#include "tavrolinde_shared/src/state/provider.h"

#include <QHashFunctions>

namespace tavro {

struct TopProductsKey {
  AnalyticsRange range = AnalyticsRange::d30;
  ProductSort sort = ProductSort::views;
  bool operator==(const TopProductsKey &) const = default;
};

inline std::size_t qHash(AnalyticsRange range, std::size_t seed = 0) { return ::qHash(int(range), seed); }
inline std::size_t qHash(const TopProductsKey &key, std::size_t seed = 0) { return qHashMulti(seed, int(key.range), int(key.sort)); }

// With the previous period beside it ("compare" 1).
extern const FutureProviderFamily<AnalyticsOverview, AnalyticsRange> analyticsOverviewProvider;
extern const FutureProviderFamily<SalesReport, AnalyticsRange> analyticsSalesProvider;
extern const FutureProviderFamily<FunnelReport, AnalyticsRange> analyticsFunnelProvider;
extern const FutureProviderFamily<TopProductsReport, TopProductsKey> analyticsTopProductsProvider;
extern const FutureProviderFamily<SearchTermsReport, AnalyticsRange> analyticsSearchTermsProvider;
extern const FutureProviderFamily<GeoTrafficReport, AnalyticsRange> analyticsGeoProvider;

}  // namespace tavro
