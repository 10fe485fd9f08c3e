// The analytics hub and its dashboards, given to their routes by name.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachAnalyticsPages(std::vector<Route> &routes);

}  // namespace tavro
