// The communications settings pages (alerts, notifications), given to their routes by name.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachCommunicationSettingsPages(std::vector<Route> &routes);

}  // namespace tavro
