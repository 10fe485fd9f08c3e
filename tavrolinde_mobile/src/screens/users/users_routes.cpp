/*
 * Adds the staff pages to the route table, each wrapped in a permission gate and built by a small
 * factory. The list is attached by one function and the invite, profile and edit pages by another,
 * so a caller needs both for the complete set. Pages that only show staff ask for staff.view,
 * while the invite and edit forms ask for staff.manage.
 */
#include "tavrolinde_mobile/src/screens/users/users_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/users/user_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/user_edit_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/user_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/users/users_screen_p.h"

namespace tavro {

void attachUserRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/users", "users"),
               permissionGatedPage(QStringLiteral("staff.view"), QStringLiteral("Staff"), QStringLiteral("কর্মী"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new UsersScreen(container, &router, parent);
                                   })),
  });
}

void attachUserRecordRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // "/home/users/new" also fits the pattern "/home/users/:id", with "new" as the id. The literal
  // path is listed first, so a table searched in order reaches the invite form; keep it there.
  append(routes, {
      withPage(page("/home/users/new", "user-new"),
               permissionGatedPage(QStringLiteral("staff.manage"), QStringLiteral("Invite staff"), QStringLiteral("কর্মী আমন্ত্রণ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // The screen hands parent to QWidget, which then owns it. It
                                     // keeps the container by reference, so the container must
                                     // outlive it, but holds the router through a QPointer.
                                     return new UserNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/users/:id", "user-detail", fromPath("id", "id")),
               permissionGatedPage(QStringLiteral("staff.view"), QStringLiteral("Staff"), QStringLiteral("কর্মী"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // The name must match the ":id" segment: for "/home/users/42"
                                     // the screen receives "42".
                                     return new UserDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
      withPage(page("/home/users/:id/edit", "user-edit", fromPath("id", "id")),
               permissionGatedPage(QStringLiteral("staff.manage"), QStringLiteral("Edit staff"), QStringLiteral("কর্মী সম্পাদনা"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new UserEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                   })),
  });
}

}  // namespace tavro
