#include "tavrolinde_mobile/src/screens/pos/pos_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"

namespace tavro {

void attachPosRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // The counter rings sales and opens the drawer: reached by its address it is refused as its entry is.
  routes.push_back(withPage(page("/home/pos", "pos"),
                            permissionGatedPage(QStringLiteral("pos.operate"), QStringLiteral("POS"), QStringLiteral("POS"),
                                                [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                                  return new PosScreen(container, &router, parent);
                                                })));
}

}  // namespace tavro
