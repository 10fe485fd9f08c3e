/*
 * Gives the settings-facebook and settings-connected-apps routes their page builders, matching
 * exact names in the caller's list. Other routes pass through unchanged, and if a name is absent
 * from the list nothing is added for it.
 */
#include "tavrolinde_mobile/src/app/integration_settings_pages.h"

#include "tavrolinde_mobile/src/screens/settings/connected_apps_screen.h"
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_screen.h"

namespace tavro {

void attachIntegrationSettingsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // Keeps a builder that was attached before this call.
    if (route.page) continue;
    if (route.name == QLatin1String("settings-facebook")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new MetaCommerceScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-connected-apps")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new ConnectedAppsScreen(container, &router, parent);
      };
    }
  }
}

}  // namespace tavro
