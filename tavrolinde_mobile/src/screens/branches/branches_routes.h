// The branches' routes: the branches, a new branch, a branch and its edit form.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The branches, a new branch and one branch with its edit form; adding and editing need the right to
// manage branches.
void attachBranchRoutes(std::vector<Route> &routes);

}  // namespace tavro
