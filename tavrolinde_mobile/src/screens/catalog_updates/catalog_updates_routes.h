// The route of the pharmacy's catalog updates.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/catalog-updates".
void attachCatalogUpdateRoutes(std::vector<Route> &routes);

}  // namespace tavro
