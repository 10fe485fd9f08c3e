// The motors vertical's pages built so far (the stock list, the dealer verification and the financing
// settings), given to their routes by name; the other vehicle routes keep the placeholder.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachVehiclePages(std::vector<Route> &routes);

}  // namespace tavro
