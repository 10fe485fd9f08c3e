// The route of the day's overview.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/today".
void attachTodayRoutes(std::vector<Route> &routes);

}  // namespace tavro
