// The settings routes: the Settings workspace and each settings page, the two-step sign-in among them.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The Settings workspace and its pages; `emiGuard` guards the instalment settings.
void attachSettingsRoutes(std::vector<Route> &routes, const RouteRedirect &emiGuard);

}  // namespace tavro
