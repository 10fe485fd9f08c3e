// The routes of the prescriptions: the counter's prescriptions and the online ones, the pharmacy's only.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/rx", the online queue and an online prescription.
void attachRxRoutes(std::vector<Route> &routes);

}  // namespace tavro
