// The route of the counter.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/pos", behind the right to operate the counter.
void attachPosRoutes(std::vector<Route> &routes);

}  // namespace tavro
