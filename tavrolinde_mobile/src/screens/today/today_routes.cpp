/*
 * Registers a page builder that makes a new TodayScreen under the parent it is given, with the
 * container it reads its providers from and the router it navigates with.
 */
#include "tavrolinde_mobile/src/screens/today/today_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/today/today_screen_p.h"

namespace tavro {

void attachTodayRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  routes.push_back(withPage(page("/home/today", "today"),
                            [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                              return new TodayScreen(container, &router, parent);
                            }));
}

}  // namespace tavro
