// The staff pages of the route table: the list, the invitation, a profile and its edit form.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// Gives the routes named "users", "user-new", "user-detail" and "user-edit" their screens.
void attachStaffPages(std::vector<Route> &routes);

}  // namespace tavro
