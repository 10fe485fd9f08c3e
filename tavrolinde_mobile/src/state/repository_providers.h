// The counter's repositories and lookups over the open database, as providers. Each is rebuilt when the
// database, the active workspace or (for products and the lookups) the till's branch changes.
//
// Two kinds: productRepositoryProvider throws a StateError ("ProductRepository read before DB ready") while
// the database is loading or failed; the unit and draft repositories are none until the database is open and
// a workspace with a slug is active, and their callers then skip their work.
#pragma once

#include <memory>

#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/queued_vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

extern const Provider<std::shared_ptr<ProductRepository>> productRepositoryProvider;
extern const Provider<std::shared_ptr<ProductUnitRepository>> productUnitRepositoryProvider;
extern const Provider<std::shared_ptr<DraftsRepository>> draftsRepositoryProvider;

// The lookups over the open database, scoped to the current branch context; rebuilt when either changes.
// Reading it while the database is still opening or failed to open throws (the container's
// ProviderException around StateError "CounterLookups read before DB ready").
extern const Provider<std::shared_ptr<CounterLookups>> counterLookupsProvider;

// The used units of the active workspace for a filter; empty without a workspace.
extern const FutureProviderFamily<QList<UsedStockUnit>, UsedStockFilter> usedStockUnitsProvider;

// The motors vertical's repositories: none until the database is open and a workspace with a slug is active
// (callers then work online only, or show nothing).
extern const Provider<std::shared_ptr<VehicleUnitsRepository>> vehicleUnitsRepositoryProvider;
extern const Provider<std::shared_ptr<VehicleMediaRepository>> vehicleMediaRepositoryProvider;
extern const Provider<std::shared_ptr<VehicleBookingsRepository>> vehicleBookingsRepositoryProvider;
extern const Provider<std::shared_ptr<VehicleLeadsRepository>> vehicleLeadsRepositoryProvider;
extern const Provider<std::shared_ptr<VehicleTestDrivesRepository>> vehicleTestDrivesRepositoryProvider;
extern const Provider<std::shared_ptr<QueuedVehicleMediaRepository>> queuedVehicleMediaRepositoryProvider;

}  // namespace tavro
