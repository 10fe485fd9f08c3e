// The Facebook & Instagram page and the connected apps page, given to their routes by name.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachIntegrationSettingsPages(std::vector<Route> &routes);

}  // namespace tavro
