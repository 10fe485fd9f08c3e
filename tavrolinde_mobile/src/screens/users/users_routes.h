// The staff's routes: the staff list, a new member, a member and the member's edit form. Reached by its
// address, a staff page is refused as its menu entry is: reading the staff needs staff.view, inviting or
// editing them staff.manage.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The staff list.
void attachUserRoutes(std::vector<Route> &routes);
// A new member, a member and the edit form.
void attachUserRecordRoutes(std::vector<Route> &routes);

}  // namespace tavro
