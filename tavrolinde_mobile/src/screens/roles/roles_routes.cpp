/*
 * Adds the three role pages to the router's table, each wrapped in a gate on "roles.manage" that
 * also carries the page's English and Bengali title. The builders run with the router state at
 * hand and create the screen under the given parent. The new-role and edit pages share one editor
 * class and differ in the id they pass.
 */
#include "tavrolinde_mobile/src/screens/roles/roles_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/roles/roles_screen_p.h"

namespace tavro {

void attachRoleRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // The "id" argument is set when the path has one and left out otherwise, so a missing id is not
  // passed on as an empty string.
  const RouteArguments roleEdit = [](const RouterState &state) {
    QVariantMap arguments;
    if (state.pathParameters.contains(QStringLiteral("id"))) {
      arguments.insert(QStringLiteral("id"), state.pathParameter(QStringLiteral("id")));
    }
    return arguments;
  };
  // "/home/roles/new" also fits the pattern "/home/roles/:id" with the id "new", so keep the
  // literal path ahead of the pattern.
  append(routes, {
      withPage(page("/home/roles", "roles"),
               permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("Roles & permissions"), QStringLiteral("রোল ও অনুমতি"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new RolesScreen(container, &router, parent);
                                   })),
      withPage(page("/home/roles/new", "role-new", noId()),
               permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("New role"), QStringLiteral("নতুন রোল"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // No id makes the editor start a new role.
                                     return new RoleEditorScreen(container, &router, std::nullopt, parent);
                                   })),
      withPage(page("/home/roles/:id", "role-edit", roleEdit),
               permissionGatedPage(QStringLiteral("roles.manage"), QStringLiteral("Edit role"), QStringLiteral("রোল সম্পাদনা"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new RoleEditorScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
  });
}

}  // namespace tavro
