// The route of the activity log.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/activity", behind the right to see compliance.
void attachActivityRoutes(std::vector<Route> &routes);

}  // namespace tavro
