/*
 * Gives the vehicle routes their screens by name, changing the table in place. Only a route
 * without a page is considered, so what was attached earlier wins and a second run adds nothing.
 * The stored functions capture nothing: container, router and parent arrive with the call that
 * builds the page, and the unit page also reads its id from the location.
 */
#include "tavrolinde_mobile/src/app/vehicle_pages.h"

#include "tavrolinde_mobile/src/screens/vehicles/bulk_import_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/financing_settings_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_wizard_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/inventory_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_screen.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_screen.h"

namespace tavro {

// A route whose name matches no branch is left as it was and nothing reports it, so a name changed
// in the route table has to be changed here too.
void attachVehiclePages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // This has to stand before the name tests, since the branches assign without looking at what
    // the route already holds.
    if (route.page) continue;
    // The whole name is compared, not its beginning: "vehicles" does not catch "vehicle-leads",
    // and the order of the branches does not affect the result.
    if (route.name == QLatin1String("vehicles")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        // Nothing here keeps the new widget: the caller gets the pointer, and the screen is given
        // the parent.
        return new VehicleInventoryScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-verification")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleVerificationScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-bookings")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleBookingsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-financing-settings")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleFinancingSettingsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-intake")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        // Each call makes a new wizard; none from an earlier visit is held here.
        return new VehicleIntakeWizardScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-bulk-import")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleBulkImportScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-leads")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleLeadsInboxScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-test-drives")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleTestDrivesScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-reports")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleReportsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("vehicle-unit-detail")) {
      // The one branch that uses the location. The id is read when the page is built, not when it
      // is attached, so the same function serves different units: with "42" as the path's id, the
      // screen is handed "42".
      route.page = [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new VehicleUnitDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
      };
    }
  }
}

}  // namespace tavro
