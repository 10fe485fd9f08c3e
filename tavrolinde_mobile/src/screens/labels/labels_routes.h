// The route of the barcode labels.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/labels".
void attachLabelRoutes(std::vector<Route> &routes);

}  // namespace tavro
