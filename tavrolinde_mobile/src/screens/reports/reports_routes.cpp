/*
 * Adds the reports area's entries to the caller's route list, pairing a path and a name with a
 * function that builds the screen. The home, Z report, shift, export and velocity entries get that
 * function in the statement that appends them. The analytics entries are appended without one and
 * filled in afterwards by name, so that step has to follow the append. A builder receives the
 * router state, the provider container, the router and a parent widget, and creates its screen
 * under that parent.
 */
#include "tavrolinde_mobile/src/screens/reports/reports_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/analytics_hub_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/profit_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/staff_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/stock_dashboards_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/reports_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/shift_history_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/shift_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/vat_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/z_report_screen_p.h"

#include <QHash>

#include <optional>

namespace tavro {

namespace reports_routes_detail {

// Makes the builder for a screen whose constructor takes just the container, the router and the
// parent. The lambda captures nothing, so a route can keep it and call it long after this returns.
// A screen that needs a further argument, such as a profit dimension, can't go through it.
template <class Screen>
RoutePage pageOf() {
  return [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
    return new Screen(container, &router, parent);
  };
}

// The dashboards' pages, given to their routes by name; a profit dashboard takes its dimension from the
// route's own fixed argument.
void attachAnalyticsPages(std::vector<Route> &routes) {
  // The keys must match the names given in attachExportAndAnalyticsRoutes letter for letter: a
  // misspelt key raises no error, its route just stays without a page.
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
  // The loop walks the whole list, so routes that were in it before the analytics rows pass
  // through here too; those with no matching name are left as they were.
  for (Route &route : routes) {
    // A route that already has a page keeps it, even when its name is in the table, so a second
    // pass would not replace what the first one set.
    if (route.page) continue;
    if (const auto found = pages.constFind(route.name); found != pages.constEnd()) {
      route.page = *found;
    } else if (route.name.startsWith(QLatin1String("report-profit-by-"))) {
      // The dimension comes from the route's own fixed argument.
      const std::optional<ProfitByDimension> dimension =
          profitByDimensionFromKey(route.arguments ? route.arguments(RouterState{}).value(QStringLiteral("dimension")).toString() : QString());
      // A route without an arguments function gives an empty key. When the key names no dimension
      // the route is left without a page. The argument decides, not the route's name:
      // "report-profit-by-dosage-form" is looked up as "dosageForm".
      if (!dimension) continue;
      const ProfitByDimension fixed = *dimension;
      // The dimension is captured by value, because this function and its locals are gone by the
      // time the router calls the builder.
      route.page = [fixed](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new ProfitByDimensionScreen(container, &router, fixed, parent);
      };
    }
  }
}

}  // namespace reports_routes_detail

void attachReportRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/reports", "reports"),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The type of the extra is all that tells the two uses of this path apart:
                 // ReportsScreen::openSalesExport pushes it with a SalesReportExportPage, and an
                 // entry without that extra gets the home.
                 if (state.extraAs<SalesReportExportPage>()) return new SalesReportExportScreen(container, &router, parent);
                 return new ReportsScreen(container, &router, parent);
               }),
      withPage(page("/home/reports/z-report", "z-report"),
               permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("Z report"), QStringLiteral("Z-রিপোর্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ZReportScreen(container, &router, parent);
                                   })),
      withPage(page("/home/reports/shift", "shift"),
               permissionGatedPage(QStringLiteral("pos.operate"), QStringLiteral("Shift / cash drawer"), QStringLiteral("শিফট ও ক্যাশ ড্রয়ার"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // The shift is tied to "pos.operate" while the Z report is
                                     // tied to "reports.view", so a change to one key leaves the
                                     // other route as it is.
                                     return new ShiftScreen(container, &router, parent);
                                   })),
      withPage(page("/home/reports/shift/history", "shift-history"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ShiftHistoryScreen(container, &router, parent);
               }),
  });
}

void attachExportAndAnalyticsRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // A guard is the fourth argument of page, after the fixed arguments, so a route with no fixed
  // arguments passes {} to reach it. Expiry and wastage share expiryOnlyGuard, warranty takes
  // gadgetOnlyGuard, and the profits by category, generic and dosage form take viraroziOnlyGuard.
  const RouteRedirect &gadget = gadgetOnlyGuard;
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  const RouteRedirect &expiry = expiryOnlyGuard;
  // The analytics rows carry no page here. A new dashboard therefore needs a row in this list and
  // an entry in attachAnalyticsPages, unless its name starts with "report-profit-by-" and its
  // fixed dimension is one that profitByDimensionFromKey knows.
  append(routes, {
      withPage(page("/home/reports/mushak", "mushak-export"),
               permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("Mushak export"), QStringLiteral("মুশক রপ্তানি"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new MushakExportScreen(container, &router, parent);
                                   })),
      withPage(page("/home/reports/nbr", "nbr-export"),
               permissionGatedPage(QStringLiteral("reports.view"), QStringLiteral("NBR export"), QStringLiteral("এনবিআর রপ্তানি"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new NbrExportScreen(container, &router, parent);
                                   })),
      page("/home/reports/analytics", "analytics-hub"),
      page("/home/reports/analytics/storefront", "report-storefront-analytics"),
      page("/home/reports/analytics/daily-profit", "report-daily-profit"),
      page("/home/reports/analytics/product-profit", "report-product-profit"),
      page("/home/reports/analytics/cash-position", "report-cash-position"),
      page("/home/reports/analytics/daily-register", "report-daily-register"),
      page("/home/reports/analytics/dead-stock", "report-dead-stock"),
      page("/home/reports/analytics/cashier-performance", "report-cashier-performance"),
      page("/home/reports/analytics/theft-signals", "report-theft-signals"),
      page("/home/reports/analytics/stock-valuation", "report-stock-valuation"),
      page("/home/reports/analytics/expiry", "report-expiry", {}, expiry),
      page("/home/reports/analytics/wastage", "report-wastage", {}, expiry),
      page("/home/reports/analytics/warranty", "report-warranty", {}, gadget),
      page("/home/reports/analytics/profit-by-manufacturer", "report-profit-by-manufacturer",
           fixed("dimension", "manufacturer")),
      page("/home/reports/analytics/profit-by-brand", "report-profit-by-brand", fixed("dimension", "brand")),
      page("/home/reports/analytics/profit-by-supplier", "report-profit-by-supplier", fixed("dimension", "supplier")),
      page("/home/reports/analytics/profit-by-category", "report-profit-by-category", fixed("dimension", "category"),
           virarozi),
      page("/home/reports/analytics/profit-by-generic", "report-profit-by-generic", fixed("dimension", "generic"),
           virarozi),
      page("/home/reports/analytics/profit-by-dosage-form", "report-profit-by-dosage-form",
           fixed("dimension", "dosageForm"), virarozi),
      page("/home/reports/analytics/profit-by-cashier", "report-profit-by-cashier", fixed("dimension", "cashier")),
  });
  reports_routes_detail::attachAnalyticsPages(routes);
}

void attachVelocityReportRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/reports/velocity", "velocity-reports"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The router state is ignored, so nothing in the path or the extra changes which
                 // screen opens.
                 return new VelocityReportsScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
