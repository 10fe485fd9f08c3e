// The customers' routes: the list, a new customer, the due book, a customer and its edit form.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The customers list.
void attachCustomerRoutes(std::vector<Route> &routes);
// A new customer, the due book, a customer and its edit form.
void attachCustomerRecordRoutes(std::vector<Route> &routes);

}  // namespace tavro
