/*
 * Adds one entry to the caller's route list; when the router opens that page, the lambda builds a
 * CatalogUpdatesScreen under the parent it is handed, and the guard is passed along as the route's
 * redirect.
 */
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/catalog_updates/catalog_updates_screen_p.h"

namespace tavro {

void attachCatalogUpdateRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &virarozi = viraroziOnlyGuard;
  append(routes, {
      withPage(page("/home/catalog-updates", "catalog-updates", {}, virarozi),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CatalogUpdatesScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
