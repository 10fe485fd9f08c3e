// The help centre and the support tickets.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The tickets, a new ticket, one ticket and the help centre.
void attachSupportRoutes(std::vector<Route> &routes);

}  // namespace tavro
