/*
 * Converts the import page's cells to wire rows and hands them to the client in a single call.
 */
#include "tavrolinde_mobile/src/state/vehicle_bulk_import.h"

#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <memory>
#include <utility>

namespace tavro {

bool canImportVehicleUnits(ProviderContainer &container) { return container.read(vehicleBulkImportClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<VehicleBulkImportSuccess, VehicleBulkImportError>>> importVehicleUnits(
    ProviderContainer &container, QList<VehicleBulkImportCells> rows) {
  const std::shared_ptr<VehicleBulkImportClient> client = container.read(vehicleBulkImportClientProvider);
  if (!client) co_return std::nullopt;
  QList<Json> wire;
  wire.reserve(rows.size());
  // Each row is coerced by itself and none is skipped, so the wire keeps the page's order and
  // count: the third row entered is the third sent. An empty list is submitted as well.
  for (const VehicleBulkImportCells &row : rows) wire.append(coerceVehicleBulkImportRow(row));
  co_return co_await client->submit(std::move(wire));
}

}  // namespace tavro
