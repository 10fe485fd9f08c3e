// The motors vertical's home ("/home/vehicles"): the dealer's units, one card each, filtered by status,
// class and listing, sorted by age in stock, paged as the list nears its end, with the verification banner
// on top and the ways into every other vehicle screen (intake, bulk import, bookings, leads, test drives,
// reports, a unit's page). The listing badge of a card switches the unit's Zephorn listing through the
// outbox, after the photo check.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <array>
#include <optional>

namespace tavro {

// The new unit's id, set by the intake wizard as it closes with a result; the stock list takes it (and
// clears it) when it is shown again, and reloads its first page.
extern const StateProvider<std::optional<QString>> vehicleIntakeResultProvider;

}  // namespace tavro
