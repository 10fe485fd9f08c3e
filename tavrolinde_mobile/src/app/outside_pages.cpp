/*
 * Adapts three screen makers to the common page signature, so that routes can hold them as
 * builders. The launcher and the workspace switcher ignore the location; login reads it.
 */
#include "tavrolinde_mobile/src/app/outside_pages.h"

#include "tavrolinde_mobile/src/screens/launcher/launcher_screen.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_switcher_screen.h"
#include "tavrolinde_mobile/src/screens/login/login_screen.h"

namespace tavro {

QWidget *launcherPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeLauncherScreen(container, router, parent);
}

QWidget *workspacesPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeWorkspaceSwitcherScreen(container, router, parent);
}

// The slug from the query is handed on just as it was read, whether present or not.
QWidget *loginPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeLoginScreen(container, router, state.queryParameter(QStringLiteral("slug")), parent);
}

}  // namespace tavro
