/*
 * Adds three page routes to the caller's list, each pairing a path and name with a factory that
 * builds the screen under the given parent when the route is shown.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/rx/rx_queue_screen_p.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen_p.h"
#include "tavrolinde_mobile/src/screens/rx/rx_server_detail_screen_p.h"

namespace tavro {

void attachRxRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // One redirect serves all three routes, so a change of guard here changes access to every
  // prescription page at once.
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  routes.push_back(withPage(page("/home/rx", "rx", {}, virarozi),
                            [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              return new RxScreen(container, &router, parent);
                            }));
  routes.push_back(withPage(page("/home/rx/server", "rx-server-queue", {}, virarozi),
                            [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              return new RxQueueScreen(container, &router, parent);
                            }));
  // The ":id" in the path, the fromPath() mapping and the pathParameter() lookup below must keep
  // the same name, or the detail page gets no id.
  routes.push_back(withPage(page("/home/rx/server/:id", "rx-server-detail", fromPath("id", "id"), virarozi),
                            [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              return new RxServerDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                            }));
}

}  // namespace tavro
