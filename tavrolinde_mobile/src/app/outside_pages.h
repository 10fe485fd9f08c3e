// The pages of the routes outside the shell that are built: each takes what its screen needs from the
// location.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

namespace tavro {

QWidget *launcherPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);
QWidget *workspacesPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);
QWidget *loginPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

}  // namespace tavro
