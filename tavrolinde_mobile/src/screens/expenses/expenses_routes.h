// The route of the shop's expenses.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Appends "/home/expenses".
void attachExpenseRoutes(std::vector<Route> &routes);

}  // namespace tavro
