/*
 * Hands the router one more route, "/home/themes", whose builder makes a new ThemeGalleryScreen
 * each time it is called, under the parent widget given to that call.
 */
#include "tavrolinde_mobile/src/screens/themes/themes_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/themes/theme_gallery_screen_p.h"

namespace tavro {

void attachThemeRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/themes", "theme-gallery"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ThemeGalleryScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
