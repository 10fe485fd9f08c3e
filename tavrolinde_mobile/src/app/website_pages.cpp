/*
 * Gives the website routes their screens by name, storing functions that build a new screen at
 * each call and leaving other routes as they are.
 */
#include "tavrolinde_mobile/src/app/website_pages.h"

#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen.h"
#include "tavrolinde_mobile/src/screens/themes/theme_gallery_screen.h"

namespace tavro {

void attachWebsitePages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // A route that already has a page is skipped before its name is looked at, so this never
    // replaces what was attached earlier.
    if (route.page) continue;
    if (route.name == QLatin1String("settings-domains")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new CustomDomainsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("theme-gallery")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new ThemeGalleryScreen(container, &router, parent);
      };
    }
  }
}

}  // namespace tavro
