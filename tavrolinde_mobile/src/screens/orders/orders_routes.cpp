/*
 * Pushes the orders list and the single order onto the caller's route list, each with a builder
 * that makes its screen under the given parent.
 */
#include "tavrolinde_mobile/src/screens/orders/orders_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/orders/order_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/orders/orders_screen_p.h"

namespace tavro {

void attachOrderRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  routes.push_back(withPage(page("/home/orders", "orders"),
                            [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              return new OrdersScreen(container, &router, parent);
                            }));
  routes.push_back(withPage(page("/home/orders/:id", "order-detail", fromPath("id", "id")),
                            [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              // The name read here has to be the one in the path and in
                              // fromPath(): "/home/orders/42" opens the screen with the id "42".
                              return new OrderDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                            }));
}

}  // namespace tavro
