// The More hub's routes: the hub and the server lists it opens.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// "/home/more" and "/home/more/:listId" with the list's query; the lists' rights are the table's.
void attachMoreRoutes(std::vector<Route> &routes);

}  // namespace tavro
