/*
 * Adds the three warranty pages to the router's list, each behind the same guard and with a
 * function that builds its screen under the parent it is given.
 */
#include "tavrolinde_mobile/src/screens/warranty/warranty_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_screen_p.h"

namespace tavro {

void attachWarrantyRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &gadget = gadgetOnlyGuard;
  // "/home/warranty/new" also fits the pattern with ":id", so it stands ahead of it; keep that
  // order, or a first-match search would take "new" for a claim's id.
  append(routes, {
      withPage(page("/home/warranty", "warranty", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new WarrantyScreen(container, &router, parent);
               }),
      withPage(page("/home/warranty/new", "warranty-new", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new WarrantyNewScreen(container, &router, parent);
               }),
      withPage(page("/home/warranty/:id", "warranty-detail", fromPath("id", "id"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The list and the new-claim form percent-encode the id when they build this
                 // path.
                 return new WarrantyDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
  });
}

}  // namespace tavro
