// The gadget shop's warranty claims: the list, a new claim and one claim.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The claims, a new claim and one claim.
void attachWarrantyRoutes(std::vector<Route> &routes);

}  // namespace tavro
