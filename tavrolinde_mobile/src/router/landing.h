// Where a signed-in user lands: after sign-in, and whenever a page is refused. And the four guards that
// refuse a page of another kind of shop (a vehicle page in a pharmacy, a prescription page in a gadget
// shop) by sending the user to that landing page.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <functional>

namespace tavro {

// The first of today, point of sale, inventory and (in pharmacies only) prescriptions whose permission
// `canSee` grants, else "/home/more".
QString landingRoute(const std::function<bool(const QString &permission)> &canSee, bool viraroziAllowed);

// landingRoute for the signed-in user in the active workspace; "/home/more" with nobody signed in.
extern const Provider<QString> landingRouteProvider;

// Route redirects: none in a workspace of their vertical, else the landing route. They read the flags at
// the moment the navigation is resolved.
extern const RouteRedirect gadgetOnlyGuard;
extern const RouteRedirect viraroziOnlyGuard;
extern const RouteRedirect motorsOnlyGuard;
extern const RouteRedirect expiryOnlyGuard;

}  // namespace tavro
