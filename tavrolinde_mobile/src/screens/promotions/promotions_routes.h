// The route of the promotions.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/promotions".
void attachPromotionRoutes(std::vector<Route> &routes);

}  // namespace tavro
