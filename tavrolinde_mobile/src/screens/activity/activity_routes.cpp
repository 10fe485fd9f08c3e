/*
 * Registers the activity log's page behind a gate on the compliance.view permission, with the
 * gate's title given in English and Bengali.
 */
#include "tavrolinde_mobile/src/screens/activity/activity_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/activity/activity_log_screen_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

namespace tavro {

void attachActivityRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/activity", "activity-log"),
               permissionGatedPage(QStringLiteral("compliance.view"), QStringLiteral("Activity"), QStringLiteral("কার্যকলাপ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // The parent owns the screen. The router is passed by address
                                     // and held there in a guarded pointer, so it may go first.
                                     return new ActivityLogScreen(container, &router, parent);
                                   })),
  });
}

}  // namespace tavro
