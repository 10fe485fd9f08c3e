// The shop's website pages (its own domains, the theme gallery), given to their routes by name.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

void attachWebsitePages(std::vector<Route> &routes);

}  // namespace tavro
