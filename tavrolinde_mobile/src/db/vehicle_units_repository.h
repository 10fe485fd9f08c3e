// The dealer's vehicle units on the device (table vehicle_units): a mirror of the units the server returns to
// the vehicle list and the unit page, so both work offline, and the optimistic rows of the offline unit
// writes (intake, edit, listing switch), which travel as outbox rows.
//
// A unit's status changes here only through the booking writes; listed through enqueueSetListed; everything
// else arrives with the next fetch, which overwrites the mirrored columns. Rows are never deleted.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class VehicleUnitsRepository : public VehicleRepositoryBase {
 public:
  VehicleUnitsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                         const Clock &clock = systemClock());

  // The fetched unit of a detail page (its photos and documents go to the media repository).
  bool upsertFromDetail(const VehicleUnitDetailDto &detail);
  // Stores a server unit: every mirrored column is replaced, except the creation time of a stored row, and
  // the floor price and acquisition cost when the answer left their keys out (a role that may not see them
  // must not erase what a manager's fetch stored). False for an empty id, and false (nothing written) while
  // a write of the unit made on this device still waits in the outbox (its create, edit, listing switch or
  // a booking that changed its status): the fetch predates it, and would undo on screen what the user did.
  bool upsert(const VehicleUnitDto &unit);
  // The units created on this device whose create has not reached the server yet, matching the filters
  // (the cursor is not read), newest first: a server page cannot hold them yet.
  QList<VehicleUnitRow> unsentCreates(const VehicleUnitListOptions &options = {}) const;

  std::optional<VehicleUnitRow> findById(const QString &unitId) const;
  // Newest first (equal creation times by id), at most `pageSize` rows after the cursor.
  VehicleUnitPage listUnits(int pageSize, const VehicleUnitListOptions &options = {}) const;

  // Queues "vehicle_unit.create" and stores the unit as available, not listed; returns its "veh_" id.
  QString enqueueCreate(OutboxWriter &outbox, const VehicleUnitCreateFields &fields);
  // Queues "vehicle_unit.update" and writes the given columns; false (nothing queued or written) when the
  // fields change nothing.
  bool enqueueUpdate(OutboxWriter &outbox, const QString &unitId, const VehicleUnitUpdateFields &fields);
  // Queues "vehicle_unit.set_listed" and writes the flag. The server re-checks its listing gate.
  void enqueueSetListed(OutboxWriter &outbox, const QString &unitId, bool listed);
};

}  // namespace tavro
