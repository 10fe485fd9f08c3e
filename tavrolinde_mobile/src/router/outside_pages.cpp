#include "tavrolinde_mobile/src/router/outside_pages.h"

#include "tavrolinde_mobile/src/screens/login/login_screen.h"

namespace tavro {

QWidget *loginPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) {
  return new LoginScreen(container, router, state.queryParameter(QStringLiteral("slug")), parent);
}

}  // namespace tavro
