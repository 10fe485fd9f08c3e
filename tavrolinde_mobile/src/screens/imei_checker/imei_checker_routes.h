// The gadget shop's IMEI checks: the checker, its history and the wallet's history.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The checker, the checks made and the wallet's history.
void attachImeiCheckerRoutes(std::vector<Route> &routes);

}  // namespace tavro
