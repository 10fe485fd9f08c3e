/*
 * Builds the four security screens and adds three of them to the route table, pairing a path and a
 * page name with the function that makes the widget. The two-step sign-in page gets no route here;
 * twoFactorPage() is exported so that another route list can use it.
 */
#include "tavrolinde_mobile/src/screens/security/security_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"
#include "tavrolinde_mobile/src/screens/security/two_factor_screen_p.h"

namespace tavro {

QWidget *twoFactorPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return new TwoFactorScreen(container, parent, &router);
}

namespace security_routes_detail {

// The page functions share one signature so that withPage() can take them; the screens order their
// arguments differently, and this one takes the router by reference where the others take a
// pointer.
QWidget *activeSessionsPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return new ActiveSessionsScreen(container, router, parent);
}

QWidget *passkeysPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return new PasskeysScreen(container, parent, &router);
}

QWidget *accessTokensPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return new AccessTokensScreen(container, &router, parent);
}

}  // namespace security_routes_detail

void attachSecurityRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  using namespace security_routes_detail;
  append(routes, {
      withPage(page("/home/security/sessions", "active-sessions"), activeSessionsPage),
      withPage(page("/home/security/passkeys", "passkeys"), passkeysPage),
      withPage(page("/home/security/access-tokens", "access-tokens"), accessTokensPage),
  });
}

}  // namespace tavro
