#include "tavrolinde_mobile/src/screens/vehicles/vehicles_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/financing_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_wizard_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_screen_p.h"

namespace tavro {

void attachVehicleRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  const RouteRedirect &motors = motorsOnlyGuard;
  append(routes, {
      withPage(page("/home/vehicles", "vehicles", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleInventoryScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/intake", "vehicle-intake", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleIntakeWizardScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/bulk-import", "vehicle-bulk-import", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleBulkImportScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/bookings", "vehicle-bookings", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleBookingsScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/leads", "vehicle-leads", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleLeadsInboxScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/test-drives", "vehicle-test-drives", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleTestDrivesScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/reports", "vehicle-reports", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleReportsScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/settings", "vehicle-financing-settings", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleFinancingSettingsScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/verification", "vehicle-verification", {}, motors),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleVerificationScreen(container, &router, parent);
               }),
      withPage(page("/home/vehicles/:id", "vehicle-unit-detail", fromPath("id", "id"), motors),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new VehicleUnitDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
  });
}

}  // namespace tavro
