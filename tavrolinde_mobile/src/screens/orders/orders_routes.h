// The routes of the website's orders.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends the orders list and an order.
void attachOrderRoutes(std::vector<Route> &routes);

}  // namespace tavro
