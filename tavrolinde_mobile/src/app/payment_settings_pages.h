// The counter and payment settings pages (counter options, quick discounts, payments QR, payment
// gateways), given to their routes by name.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachPaymentSettingsPages(std::vector<Route> &routes);

}  // namespace tavro
