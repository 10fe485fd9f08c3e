/*
 * Appends a single route whose builder makes a new PromotionsScreen under the parent the router
 * gives; the builder checks no role, since the screen itself decides between list and refusal.
 */
#include "tavrolinde_mobile/src/screens/promotions/promotions_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/promotions/promotions_screen_p.h"

namespace tavro {

void attachPromotionRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/promotions", "promotions"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new PromotionsScreen(container, parent);
               }),
  });
}

}  // namespace tavro
