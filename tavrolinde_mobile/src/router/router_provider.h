// The one router of the run, made on first read with the whole route table. Every change of location is
// the crash log's current route and a "nav" breadcrumb; when the sign-in state leaves Authenticated on a
// page of the shell, the router goes to "/launcher". It is defined in app beside the route tables, which
// build the screens; screens read it from here to navigate.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

extern const Provider<std::shared_ptr<Router>> routerProvider;

// The breadcrumb listener: the current location as the crash log's route and a "nav" breadcrumb.
void pushRouteBreadcrumb(const Router &router);

// The first location: "/launcher" for the platform's default route "/" (or none), else the launch link.
QString initialLocation(const QString &launchRoute);

}  // namespace tavro
