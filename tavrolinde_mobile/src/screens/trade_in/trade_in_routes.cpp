/*
 * Adds the four buyback pages to the app's route list, each as a path and a name paired with a
 * lambda that makes its screen. All four carry the same guard, so a page added here needs it too
 * if it is to be held to the same rule as its neighbours. The lambdas hand each screen the shared
 * container, the router and the parent widget.
 */
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_history_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/trade_in_intake_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/used_device_sellers_screen_p.h"

namespace tavro {

void attachTradeInRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &gadget = gadgetOnlyGuard;
  append(routes, {
      withPage(page("/home/trade-in/new", "trade-in-new", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TradeInIntakeScreen(container, &router, parent);
               }),
      withPage(page("/home/trade-in/intakes", "trade-in-intakes", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new TradeInHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/trade-in/intakes/:id", "trade-in-intake-detail", fromPath("id", "id"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The name read here must match the ":id" of the path above: for
                 // /home/trade-in/intakes/42 the screen gets "42".
                 return new TradeInIntakeDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/trade-in/sellers", "trade-in-sellers", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new UsedDeviceSellersScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
