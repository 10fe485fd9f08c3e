// The sales history's routes: the list, a sale, and voiding or refunding one.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The sales list, a sale (its placeholder) and its void and refund pages.
void attachSalesRoutes(std::vector<Route> &routes);

}  // namespace tavro
