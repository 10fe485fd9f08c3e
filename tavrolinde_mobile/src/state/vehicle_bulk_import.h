// The spreadsheet import of vehicle units as the import page sends it: every row at once, in one request
// that is never repeated (the server may have made the units); a form sent again after its answer was lost
// goes under the key it went with.
#pragma once

#include "tavrolinde_mobile/src/net/vehicle_bulk_import_types.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether an import can be sent now: a workspace is active.
bool canImportVehicleUnits(ProviderContainer &container);
// Sends the rows as import rows. None, nothing sent, without a workspace.
QCoro::Task<std::optional<Result<VehicleBulkImportSuccess, VehicleBulkImportError>>> importVehicleUnits(
    ProviderContainer &container, QList<VehicleBulkImportCells> rows);

}  // namespace tavro
