/*
 * Gives the alerts and notifications routes their page builders by exact route name, changing the
 * caller's list in place. Screens are constructed only when a builder is called, with the parent
 * it is given.
 */
#include "tavrolinde_mobile/src/app/communication_settings_pages.h"

#include "tavrolinde_mobile/src/screens/settings/alerts/alerts_screen.h"
#include "tavrolinde_mobile/src/screens/settings/notifications_screen.h"

namespace tavro {

void attachCommunicationSettingsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // A page set earlier wins, so running this twice leaves the first builders in place.
    if (route.page) continue;
    if (route.name == QLatin1String("settings-alerts")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new AlertsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-notifications")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new NotificationsScreen(container, &router, parent);
      };
    }
  }
}

}  // namespace tavro
