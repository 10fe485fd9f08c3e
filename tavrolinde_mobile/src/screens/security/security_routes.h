// The security routes of the settings: this account's sessions, its passkeys and its access tokens; and the
// page of the two-step sign-in, which the settings list among their own.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

#include <vector>

namespace tavro {

// The two-step sign-in page.
QWidget *twoFactorPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

// The sessions, the passkeys and the access tokens.
void attachSecurityRoutes(std::vector<Route> &routes);

}  // namespace tavro
