// The route tables: the pages outside the home shell (launcher, sign-in, pairing), the settings pages and
// every page inside the shell, in the order the router matches them, each with its name, its guard and the
// arguments its page reads from the location.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"
// PrefillValues, the extra object of "payment-new".
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_routes.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavro {

// The eight routes outside the shell.
std::vector<Route> buildOutsideRoutes();
// The 28 settings and security routes; `emiGuard` guards the instalment settings.
std::vector<Route> buildSettingsRoutes(const RouteRedirect &emiGuard);
// Every route inside the shell: the first nineteen, the settings, the rest, "/home/more" and its lists.
std::vector<Route> buildShellRoutes();
// The whole table, outside routes first.
std::vector<Route> buildAppRoutes();

// "/login" for an e-mail verification or magic sign-in link, whatever its path (the query is not carried
// over); else none.
std::optional<QString> deepLinkRedirect(const QUrl &uri);

// The router's global redirect: deepLinkRedirect, then "/launcher" for any location under "/home" while
// nobody is signed in (an offline session counts as signed in).
std::optional<QString> appGlobalRedirect(const RouterState &state, ProviderContainer &container);

}  // namespace tavro
