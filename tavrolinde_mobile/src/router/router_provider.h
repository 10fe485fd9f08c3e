// The one router of the run, made on first read with the whole route table. Every change of location is
// the crash log's current route and a "nav" breadcrumb; when the sign-in state leaves Authenticated on a
// page of the shell, the router goes to "/launcher". The route tables, which build the screens, stand above
// the router: app hands them here once at start (the composition root, wireFloors()); screens read the router
// from here to navigate.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavro {

extern const Provider<std::shared_ptr<Router>> routerProvider;

// What routerProvider's router is made with: the whole route table and the redirect that runs before every
// route's own. Reading routerProvider before a table is set is a programming fault.
struct AppRouteTable {
  std::function<std::vector<Route>()> build;
  RouteRedirect globalRedirect;

  explicit operator bool() const { return static_cast<bool>(build); }
};
void setAppRouteTable(AppRouteTable table);

// The breadcrumb listener: the current location as the crash log's route and a "nav" breadcrumb.
void pushRouteBreadcrumb(const Router &router);

// The first location: "/launcher" for the platform's default route "/" (or none), else the launch link.
QString initialLocation(const QString &launchRoute);

}  // namespace tavro
