// The motor dealer's routes: the vehicle stock, intake, bulk import, bookings, leads, test drives, reports, the
// financing settings, the dealer verification and one vehicle.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The dealer's pages, literal paths before the vehicle by id.
void attachVehicleRoutes(std::vector<Route> &routes);

}  // namespace tavro
