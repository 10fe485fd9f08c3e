// What the vehicle lists need to know of this device's own writes that the server has not received: a
// fetched record must not replace a local one whose change still waits to be sent (the server's older copy
// would undo it), and records created here lead a server's first page until their create row is sent.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavro {

// Whether an outbox row of the workspace whose payload's top-level `idKey` is `id` still waits to be sent:
// pending, and not in the outbox's failed set (a refused or failed row holds nothing back). `idKey` comes
// from the caller's fixed keys, never from input. (vehicle_repository_support.cpp)
bool vehicleWriteWaiting(SqliteDatabase &db, const QString &workspaceId, const char *idKey, const QString &id);
// The ids of every such row, for a page of records checked at once (one read of the outbox, not one a record).
QSet<QString> vehicleWritesWaiting(SqliteDatabase &db, const QString &workspaceId, const char *idKey);

// The bookings created on this device whose create row has not been sent yet (waiting or failed), newest
// first; an outcome of empty text lists every outcome. (vehicle_bookings_repository.cpp)
QList<VehicleBookingRow> unsentVehicleBookingCreates(AppDatabase &database, const QString &workspaceId,
                                                     const std::optional<QString> &outcome = std::nullopt);

// The leads created on this device whose create row has not been sent yet, newest first, under the same
// status and assignee filter as VehicleLeadsRepository::listLeads (its cursor is not used); each with its
// below-floor hint. (vehicle_leads_repository.cpp)
QList<VehicleLeadRow> unsentVehicleLeadCreates(AppDatabase &database, const QString &workspaceId,
                                               const VehicleLeadListOptions &options);

}  // namespace tavro
