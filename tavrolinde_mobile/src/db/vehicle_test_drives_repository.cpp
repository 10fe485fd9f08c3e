#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"

namespace tavro {

namespace vehicle_test_drives_detail {

const QString kDriveSelect = QStringLiteral(
    "SELECT id, vehicle_lead_id, vehicle_unit_id, scheduled_at, status, note, created_at, updated_at "
    "FROM test_drive_bookings WHERE workspace_id = ?");

TestDriveBookingRow driveFromRow(const SqlRow &row) {
  TestDriveBookingRow drive;
  drive.id = row["id"].asText();
  drive.leadId = vehicleTextOr(row["vehicle_lead_id"]);
  drive.vehicleUnitId = vehicleTextOr(row["vehicle_unit_id"]);
  drive.scheduledAt = vehicleLenientTime(row["scheduled_at"]);
  drive.status = vehicleTextOr(row["status"], drive.status);
  if (drive.status.isEmpty()) drive.status = QStringLiteral("requested");
  drive.note = row["note"].asOptionalText();
  return drive;
}

QList<TestDriveBookingRow> drivesOf(const QList<SqlRow> &rows) {
  QList<TestDriveBookingRow> drives;
  drives.reserve(rows.size());
  for (const SqlRow &row : rows) drives.append(driveFromRow(row));
  return drives;
}

}  // namespace vehicle_test_drives_detail

using namespace vehicle_test_drives_detail;

VehicleTestDrivesRepository::VehicleTestDrivesRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                         const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleTestDrivesRepository") {}

QList<TestDriveBookingRow> VehicleTestDrivesRepository::listByStatus(const QString &status) const {
  static const QString sql = kDriveSelect + QStringLiteral(" AND status = ? ORDER BY scheduled_at DESC LIMIT ?");
  return drivesOf(db().query(sql, workspaceId(), status, kListLimit));
}

QList<TestDriveBookingRow> VehicleTestDrivesRepository::upcoming() const {
  // Each status is read soonest first along its own index, no further than the list's length, and the two
  // short runs are merged: one IN over both would read every open drive ever booked and sort them all.
  static const QString oneStatus = kDriveSelect + QStringLiteral(" AND status = ? ORDER BY scheduled_at, id LIMIT ?");
  static const QString sql = QStringLiteral("SELECT * FROM (") + oneStatus + QStringLiteral(") UNION ALL SELECT * FROM (") +
                             oneStatus + QStringLiteral(") ORDER BY scheduled_at, id LIMIT ?");
  return drivesOf(db().query(sql, workspaceId(), "requested", kListLimit, workspaceId(), "confirmed", kListLimit, kListLimit));
}

bool VehicleTestDrivesRepository::upsertFromList(const TestDriveBookingDto &drive) {
  if (drive.id.isEmpty()) return false;
  const QString now = nowText();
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
  const QString driveId = newVehicleRecordId(u"tdb_");
  const QString now = nowText();
  Json fields = Json::object();
  fields["vehicle_lead_id"] = vehicleJsonText(leadId);
  fields["vehicle_unit_id"] = vehicleJsonText(unitId);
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
