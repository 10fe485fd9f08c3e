// The recorded facts of one vehicle unit, changed offline: identity numbers, registration, mileage, colour,
// condition, fuel conversion, accident declaration, price and negotiable flag, the private floor price and
// acquisition cost (for the roles that may see them), the EMI override and the featured period on Zephorn.
// Save hands only what changed to the units repository, which writes the local row and queues one
// "vehicle_unit.update"; the sheet never calls the server.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The sheet through showAppModalSheet: true when a change was queued, false when Save found nothing changed,
// nothing when dismissed.
QCoro::Task<std::optional<bool>> showVehicleUnitEditSheet(QWidget *context, ProviderContainer &container, VehicleUnitRow unit);

}  // namespace tavro
