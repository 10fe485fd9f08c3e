/*
 * Puts the staff screens into the route table by matching route names, each behind a permission
 * gate. The table is changed in place: a matching route gets a page function, and the screen
 * itself is built only when that function is called with a location. Routes with other names pass
 * through untouched.
 */
#include "tavrolinde_mobile/src/app/staff_pages.h"

#include "tavrolinde_mobile/src/screens/more/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/users/user_detail_screen.h"
#include "tavrolinde_mobile/src/screens/users/user_edit_screen.h"
#include "tavrolinde_mobile/src/screens/users/user_new_screen.h"
#include "tavrolinde_mobile/src/screens/users/users_screen.h"

namespace tavro {

// Unlike the supplier and vehicle functions, this one does not look for a page already set:
// whatever a matching route had is replaced by the gated page.
void attachStaffPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // Reached by its address, a staff page is refused as its menu entry is: reading the staff needs
    // staff.view, inviting or editing them staff.manage.
    if (route.name == QLatin1String("users")) {
      // The gate takes the permission, the title in English and then in Bengali, and last the
      // function that makes the screen.
      route.page = permissionGatedPage(QStringLiteral("staff.view"), QStringLiteral("Staff"), QStringLiteral("কর্মী"),
                                       [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         return new UsersScreen(container, &router, parent);
                                       });
    } else if (route.name == QLatin1String("user-new")) {
      route.page = permissionGatedPage(QStringLiteral("staff.manage"), QStringLiteral("Invite staff"), QStringLiteral("কর্মী আমন্ত্রণ"),
                                       [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         return new UserNewScreen(container, &router, parent);
                                       });
    } else if (route.name == QLatin1String("user-detail")) {
      route.page = permissionGatedPage(QStringLiteral("staff.view"), QStringLiteral("Staff"), QStringLiteral("কর্মী"),
                                       [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         // The id comes from the location at the time of the call,
                                         // so one stored function serves different staff members.
                                         return new UserDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                       });
    } else if (route.name == QLatin1String("user-edit")) {
      // A route name of its own lets the form ask for staff.manage while the profile, which reads
      // the same path parameter, asks for staff.view.
      route.page = permissionGatedPage(QStringLiteral("staff.manage"), QStringLiteral("Edit staff"), QStringLiteral("কর্মী সম্পাদনা"),
                                       [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                         return new UserEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
                                       });
    }
  }
}

}  // namespace tavro
