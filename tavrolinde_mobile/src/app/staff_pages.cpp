#include "tavrolinde_mobile/src/app/staff_pages.h"

#include "tavrolinde_mobile/src/screens/users/user_detail_screen.h"
#include "tavrolinde_mobile/src/screens/users/user_edit_screen.h"
#include "tavrolinde_mobile/src/screens/users/user_new_screen.h"
#include "tavrolinde_mobile/src/screens/users/users_screen.h"

namespace tavro {

void attachStaffPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    if (route.name == QLatin1String("users")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new UsersScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("user-new")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new UserNewScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("user-detail")) {
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new UserDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
      };
    } else if (route.name == QLatin1String("user-edit")) {
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new UserEditScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
      };
    }
  }
}

}  // namespace tavro
