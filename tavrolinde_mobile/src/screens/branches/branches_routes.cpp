/*
 * Builds the branch feature's four pages and adds them to the caller's route list. Each entry
 * joins a path and a name to a factory that creates the screen under the parent it is given.
 * Creating and editing are wrapped in a permission check with a title in English and Bengali,
 * while the list and the detail page open without one.
 */
#include "tavrolinde_mobile/src/screens/branches/branches_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/branches/branch_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/branches/branch_form_screens_p.h"
#include "tavrolinde_mobile/src/screens/branches/branches_screen_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

namespace tavro {

// Adds to the list passed in, so routes from other features stay in it.
void attachBranchRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // The literal path with "new" stands ahead of the ":id" path, because the word "new" would also
  // fit that parameter. Keep this order when adding further fixed words under "/home/branches/".
  append(routes, {
      withPage(page("/home/branches", "branches"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new BranchesScreen(container, &router, parent);
               }),
      withPage(page("/home/branches/new", "branch-new"),
               permissionGatedPage(QStringLiteral("branches.manage"), QStringLiteral("New branch"), QStringLiteral("নতুন শাখা"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // This factory is handed to permissionGatedPage rather than
                                     // to withPage, which leaves it to the gate whether the form
                                     // is built.
                                     return new BranchNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/branches/:id", "branch-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The id comes from the path parameter, so its key must match the ":id" in the
                 // route.
                 return new BranchDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      withPage(page("/home/branches/:id/edit", "branch-edit", fromPath("id", "id")),
               permissionGatedPage(QStringLiteral("branches.manage"), QStringLiteral("Edit branch"), QStringLiteral("শাখা সম্পাদনা"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new BranchEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
  });
}

}  // namespace tavro
