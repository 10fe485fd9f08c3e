// The units the vehicle stock list shows and how they are paged: pages of 30 from the server, each record
// written through to the device's mirror and read back from it (so a unit changed on this device and not yet
// sent keeps its own values), or pages of the mirror itself when the server cannot be asked or fails.
//
// Paging rules:
// - One page load at a time. A first-page request (a filter change, a refresh) that arrives while a load
//   runs is kept, the latest only, and runs when that load ends; the running load's page is then not shown
//   (its records still reach the mirror). A next-page request during a load is dropped.
// - A cursor goes back only to the source that made it. When the next page must come from the other source
//   (the server failed after server pages; the server answers again after mirror pages), the list starts
//   again from that source's first page and replaces the rows.
// - A server's first page is led by the units created on this device that the server has not received yet.
// - No unit id shows twice.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

enum class VehicleUnitSortOrder { newest, oldest };

struct VehicleStockFilters {
  std::optional<QString> status;
  std::optional<QString> vehicleClass;  // "car" or "motorbike"
  std::optional<bool> listed;

  bool operator==(const VehicleStockFilters &) const = default;
};

// The units by creation time (none counts as the epoch), oldest first or newest first; units of equal time
// keep their order.
QList<VehicleUnitRow> sortedVehicleUnits(QList<VehicleUnitRow> units, VehicleUnitSortOrder order);
// The same order as the units' places in `units`, for a list that reads the units where they are.
QList<qsizetype> sortedVehicleUnitPlaces(const QList<VehicleUnitRow> &units, VehicleUnitSortOrder order);
// Whole days from the creation to `now`, truncated; none for a sold or returned unit and one without a
// creation time.
std::optional<qint64> vehicleDaysInStock(const VehicleUnitRow &unit, const QDateTime &now);

}  // namespace tavro
