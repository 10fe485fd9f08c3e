// The roles' routes: the roles, a new role and a role's editor, each behind the right to manage roles.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The roles, a new role and one role.
void attachRoleRoutes(std::vector<Route> &routes);

}  // namespace tavro
