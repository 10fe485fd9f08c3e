// The route of the cash receipts.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/cash-receipts".
void attachCashReceiptRoutes(std::vector<Route> &routes);

}  // namespace tavro
