/*
 * Adds a single page route whose builder makes a new cash receipts screen from the container and
 * parent it is given; the check of the user's role is in that screen's constructor.
 */
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen_p.h"

namespace tavro {

void attachCashReceiptRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/cash-receipts", "cash-receipts"),
               [](const RouterState &, ProviderContainer &container, Router &, QWidget *parent) -> QWidget * {
                 return new CashReceiptsScreen(container, parent);
               }),
  });
}

}  // namespace tavro
