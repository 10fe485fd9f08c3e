// The route of the storefront's theme gallery.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/themes".
void attachThemeRoutes(std::vector<Route> &routes);

}  // namespace tavro
