/*
 * Registers the sales pages with the router: the list, one sale's detail, and the void and refund
 * pages of that sale. Page builders receive the container and router and create their screen under
 * the given parent.
 */
#include "tavrolinde_mobile/src/screens/sales/sales_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/sales/sale_refund_screen_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_void_screen_p.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_screen_p.h"

namespace tavro {

// Appends to the caller's list and leaves routes already in it alone.
void attachSalesRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // Shared by the void and refund routes, so both describe their page by the same saleNo key.
  const RouteArguments saleArguments = [](const RouterState &state) {
    // The sale travels along only as the counter's sale record; any other extra object is ignored.
    return QVariantMap{{QStringLiteral("saleNo"), state.pathParameter(QStringLiteral("saleNo"))}};
  };
  append(routes, {
      withPage(page("/home/sales", "sales"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SalesHistoryScreen(container, &router, parent);
               }),
      page("/home/sales/:saleNo", "sale-detail", fromPath("saleNo", "saleNo")),
      withPage(page("/home/sales/:saleNo/void", "sale-void", saleArguments),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The number comes from the path, apart from the sale object in the navigation's
                 // extra, so the address alone says which sale is meant.
                 return new SaleVoidScreen(container, &router, state.pathParameter(QStringLiteral("saleNo")),
                                           state.extraAs<Sale>(), parent);
               }),
      withPage(page("/home/sales/:saleNo/refund", "sale-refund", saleArguments),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SaleRefundScreen(container, &router, state.pathParameter(QStringLiteral("saleNo")),
                                             state.extraAs<Sale>(), parent);
               }),
  });
}

}  // namespace tavro
