/*
 * Keeps test-drive appointments in SQLite, where fetched lists and offline edits meet in one
 * table. Reads extend a shared SELECT and turn its columns into rows by position. An offline write
 * builds its payload first, then queues it and changes the table in one transaction. While such a
 * write waits, a fetched copy of the same appointment is refused, so the dealer's newer change
 * stays visible.
 */
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <utility>

namespace tavro {

namespace vehicle_test_drives_detail {

// drivesOf reads these columns by number, so a column added or moved here must be matched there.
// The text ends inside the WHERE clause: callers append further conditions and bind the workspace
// id first.
const QString kDriveSelect = QStringLiteral(
    "SELECT id, vehicle_lead_id, vehicle_unit_id, scheduled_at, status, note, created_at, updated_at "
    "FROM test_drive_bookings WHERE workspace_id = ?");

// The drives of a stepped statement, its columns read by their place in kDriveSelect: a list of a hundred
// rows would otherwise copy every row into a named row and look each column up by its name.
QList<TestDriveBookingRow> drivesOf(SqliteStatement &statement) {
  QList<TestDriveBookingRow> drives;
  while (statement.step()) {
    TestDriveBookingRow drive;
    drive.id = statement.column(0).asText();
    drive.leadId = vehicleTextOr(statement.column(1));
    drive.vehicleUnitId = vehicleTextOr(statement.column(2));
    drive.scheduledAt = vehicleLenientTime(statement.column(3));
    // NULL keeps the row's default, and the next line gives empty text the same value, so a row
    // handed out has a status.
    drive.status = vehicleTextOr(statement.column(4), drive.status);
    if (drive.status.isEmpty()) drive.status = QStringLiteral("requested");
    drive.note = statement.column(5).asOptionalText();
    drives.append(std::move(drive));
  }
  return drives;
}

}  // namespace vehicle_test_drives_detail

using namespace vehicle_test_drives_detail;

VehicleTestDrivesRepository::VehicleTestDrivesRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                         const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleTestDrivesRepository") {}

QList<TestDriveBookingRow> VehicleTestDrivesRepository::listByStatus(const QString &status) const {
  // Sorting the text sorts by time, because stored times share one fixed-width UTC form.
  static const QString sql = kDriveSelect + QStringLiteral(" AND status = ? ORDER BY scheduled_at DESC LIMIT ?");
  SqliteStatement statement = db().prepare(sql);
  statement.bind(workspaceId(), status, kListLimit);
  return drivesOf(statement);
}

QList<TestDriveBookingRow> VehicleTestDrivesRepository::upcoming() const {
  // The clock plays no part here: an appointment whose time has passed stays in the list, ahead of
  // later ones, until its status changes.
  static const QString sql = kDriveSelect + QStringLiteral(" AND status IN (?, ?) ORDER BY scheduled_at ASC LIMIT ?");
  SqliteStatement statement = db().prepare(sql);
  statement.bind(workspaceId(), "requested", "confirmed", kListLimit);
  return drivesOf(statement);
}

bool VehicleTestDrivesRepository::upsertFromList(const TestDriveBookingDto &drive) {
  if (drive.id.isEmpty()) return false;
  // The key must match the top-level "test_drive_id" that enqueueCreate and enqueueUpdate put in
  // their payloads. For example, after a local move from 11:00 to 15:00, a fetched list that still
  // says 11:00 changes nothing until the move is no longer waiting.
  if (vehicleWriteWaiting(db(), workspaceId(), "test_drive_id", drive.id)) return false;
  const QString now = nowText();
  // The conflict branch leaves created_at out, so a known appointment keeps its first creation
  // time; the current time stands in only when a new record comes without one.
  return db().execute(QStringLiteral("INSERT INTO test_drive_bookings (workspace_id, id, vehicle_lead_id, vehicle_unit_id, "
                                     "scheduled_at, status, note, created_at, updated_at) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (workspace_id, id) DO UPDATE SET "
                                     "vehicle_lead_id = excluded.vehicle_lead_id, "
                                     "vehicle_unit_id = excluded.vehicle_unit_id, scheduled_at = excluded.scheduled_at, "
                                     "status = excluded.status, note = excluded.note, updated_at = excluded.updated_at"),
                      workspaceId(), drive.id, drive.vehicleLeadId, drive.vehicleUnitId,
                      vehicleStoredTime(drive.scheduledAt), drive.status, drive.note,
                      drive.createdAt ? vehicleStoredTime(drive.createdAt) : SqlValue(now), now) > 0;
}

QString VehicleTestDrivesRepository::enqueueCreate(OutboxWriter &outbox, const std::optional<QString> &note,
                                                   const QDateTime &scheduledAt, const QString &leadId,
                                                   const QString &unitId) {
  // The id is made on the device before anything is sent, so the payload, the local row and the
  // caller share it, and later edits can name the appointment while it is still queued.
  const QString driveId = newVehicleRecordId(u"tdb_");
  const QString now = nowText();
  Json fields = Json::object();
  fields["vehicle_lead_id"] = vehicleJsonText(leadId);
  fields["vehicle_unit_id"] = vehicleJsonText(unitId);
  // The payload carries whole seconds and the table gets text for that same second, through
  // vehicleStoredSentTime below. An absent note is left out of the payload and stored as NULL.
  fields["scheduled_at"] = vehicleEpochSeconds(scheduledAt);
  if (note) fields["note"] = vehicleJsonText(*note);
  Json payload = Json::object();
  payload["test_drive_id"] = vehicleJsonText(driveId);
  payload["fields"] = std::move(fields);

  queueAndApply(outbox, QStringLiteral("test_drive.create"), payload, [&] {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO test_drive_bookings (workspace_id, id, vehicle_lead_id, "
                                "vehicle_unit_id, scheduled_at, status, note, created_at, updated_at) "
                                "VALUES (?, ?, ?, ?, ?, 'requested', ?, ?, ?)"),
                 workspaceId(), driveId, leadId, unitId, vehicleStoredSentTime(scheduledAt), note, now, now);
  });
  return driveId;
}

void VehicleTestDrivesRepository::enqueueUpdate(OutboxWriter &outbox, const QString &testDriveId,
                                                const std::optional<QDateTime> &newScheduledAt,
                                                const std::optional<QString> &newStatus) {
  // The payload and the column list are built from the same two optionals and must stay in step,
  // or the device would show something other than what it sends. With neither given, "fields" goes
  // out as an empty object and the local update touches only updated_at.
  Json fields = Json::object();
  if (newScheduledAt) fields["scheduled_at"] = vehicleEpochSeconds(*newScheduledAt);
  if (newStatus) fields["status"] = vehicleJsonText(*newStatus);
  Json payload = Json::object();
  payload["test_drive_id"] = vehicleJsonText(testDriveId);
  payload["fields"] = std::move(fields);

  ColumnChanges changes;
  if (newScheduledAt) changes.append({"scheduled_at", vehicleStoredSentTime(newScheduledAt)});
  if (newStatus) changes.append({"status", *newStatus});
  queueAndApply(outbox, QStringLiteral("test_drive.update"), payload,
                [&] { updateColumns("test_drive_bookings", changes, testDriveId); });
}

}  // namespace tavro
