/*
 * Adds one page route, "/home/labels", to the caller's list. When the route is opened, its builder
 * makes a LabelsScreen under the given parent and hands it the router.
 */
#include "tavrolinde_mobile/src/screens/labels/labels_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"

namespace tavro {

void attachLabelRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/labels", "labels"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new LabelsScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
