/*
 * Adds three pages of the gadget shop to the route table, pairing the path and name of each with a
 * builder that creates its screen on demand. The same redirect guard goes with all of them, and
 * the builders hand the container and router on to the screens.
 */
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_screen_p.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens_p.h"

namespace tavro {

void attachImeiCheckerRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &gadget = gadgetOnlyGuard;
  append(routes, {
      withPage(page("/home/imei-checker", "imei-checker", fromQuery({{"order", "order"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // An `order` value in the link opens the checker on that order; without one the
                 // page starts with the choice of checks.
                 return new ImeiCheckerScreen(container, &router, state.queryParameter(QStringLiteral("order")), parent);
               }),
      withPage(page("/home/imei-checker/history", "imei-checker-history", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ImeiCheckerHistoryScreen(container, &router, parent);
               }),
      withPage(page("/home/imei-checker/wallet-history", "imei-wallet-history", {}, gadget),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ImeiWalletHistoryScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
