// The gadget shop's buyback routes: the buyback form, the payouts, one payout and the used-device sellers.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The buyback form, the payouts, one payout and the sellers.
void attachTradeInRoutes(std::vector<Route> &routes);

}  // namespace tavro
