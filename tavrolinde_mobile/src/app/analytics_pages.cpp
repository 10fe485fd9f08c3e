/*
 * Gives page builders to the analytics routes in the caller's list. A route's exact name is looked
 * up in a local table first; a name that is not there but starts with report-profit-by- gets a
 * shared screen class, fixed to one dimension. Routes that already have a page are left alone, and
 * a route matched neither way keeps none.
 */
#include "tavrolinde_mobile/src/app/analytics_pages.h"

#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/staff_dashboards.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen.h"

#include <QHash>

#include <functional>

namespace tavro {

namespace analytics_pages_detail {

// Nothing is constructed until the returned function is called, once for each widget wanted. The
// location is dropped, so this suits only screens that need no path or query parameter; Screen
// must accept the container, the router's address and a parent, in that order.
template <class Screen>
RoutePage pageOf() {
  return [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
    return new Screen(container, &router, parent);
  };
}

}  // namespace analytics_pages_detail

void attachAnalyticsPages(std::vector<Route> &routes) {
  using namespace analytics_pages_detail;
  const QHash<QString, RoutePage> pages{
      {QStringLiteral("analytics-hub"), pageOf<AnalyticsHubScreen>()},
      {QStringLiteral("report-daily-profit"), pageOf<DailyProfitScreen>()},
      {QStringLiteral("report-product-profit"), pageOf<ProductProfitScreen>()},
      {QStringLiteral("report-cash-position"), pageOf<CashPositionScreen>()},
      {QStringLiteral("report-daily-register"), pageOf<DailyRegisterScreen>()},
      {QStringLiteral("report-dead-stock"), pageOf<DeadStockScreen>()},
      {QStringLiteral("report-cashier-performance"), pageOf<CashierPerformanceScreen>()},
      {QStringLiteral("report-theft-signals"), pageOf<TheftSignalsScreen>()},
      {QStringLiteral("report-stock-valuation"), pageOf<StockValuationScreen>()},
      {QStringLiteral("report-expiry"), pageOf<ExpiryReportScreen>()},
      {QStringLiteral("report-wastage"), pageOf<WastageReportScreen>()},
      {QStringLiteral("report-warranty"), pageOf<WarrantyReportScreen>()},
      {QStringLiteral("report-storefront-analytics"), pageOf<StorefrontAnalyticsScreen>()},
  };
  for (Route &route : routes) {
    if (route.page) continue;
    if (const auto found = pages.constFind(route.name); found != pages.constEnd()) {
      // The builder is copied into the route because the table is destroyed when this function
      // returns.
      route.page = *found;
    } else if (route.name.startsWith(QLatin1String("report-profit-by-"))) {
      // The dimension comes from the route's own fixed argument.
      const std::optional<ProfitByDimension> dimension =
          profitByDimensionFromKey(route.arguments ? route.arguments(RouterState{}).value(QStringLiteral("dimension")).toString() : QString());
      // A route without an arguments function is looked up with a null key. If no dimension comes
      // back, the route stays without a page and the loop moves on.
      if (!dimension) continue;
      const ProfitByDimension fixed = *dimension;
      // The dimension is captured by value, since the builder runs after this pass of the loop has
      // ended.
      route.page = [fixed](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new ProfitByDimensionScreen(container, &router, fixed, parent);
      };
    }
  }
}

}  // namespace tavro
