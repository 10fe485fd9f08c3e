/*
 * Holds a vehicle unit's photos in the queued_vehicle_media table until they are removed. A row
 * enters through enqueue, drainableForUnit picks the ones due for a try, and markFailed or remove
 * then settles the outcome, while retry puts a row back to pending. Every statement is bound to
 * the repository's workspace, so an id from another workspace matches nothing.
 */
#include "tavrolinde_mobile/src/db/queued_vehicle_media_repository.h"

namespace tavro {

namespace queued_vehicle_media_detail {

// Anything but a blob, such as the NULL that photosForDisplay selects, gives empty bytes.
QByteArray photoBytes(const SqlValue &value) {
  if (value.type() == SqlType::Blob) return value.asBlob();
  return {};
}

// Columns are looked up by name, so both selects that feed this must return the same seven names.
// The struct's own defaults serve as the text fallbacks, and an attempt count that cannot be read
// becomes 0.
QueuedVehiclePhoto photoFromRow(const SqlRow &row) {
  (void)row["last_error"].asOptionalText();
  QueuedVehiclePhoto photo;
  photo.id = row["id"].asInt();
  photo.bytes = photoBytes(row["bytes"]);
  photo.filename = vehicleTextOr(row["filename"], photo.filename);
  photo.contentType = vehicleTextOr(row["content_type"], photo.contentType);
  photo.status = vehicleTextOr(row["status"], photo.status);
  photo.attemptCount = vehicleLenientInt(row["attempt_count"]).value_or(0);
  return photo;
}

}  // namespace queued_vehicle_media_detail

using namespace queued_vehicle_media_detail;

QueuedVehicleMediaRepository::QueuedVehicleMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                           const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "QueuedVehicleMediaRepository") {}

void QueuedVehicleMediaRepository::enqueue(const QString &unitId, const QByteArray &bytes, const QString &contentType,
                                           const QString &fileName) {
  // Status and attempt_count are not listed here, so a new row starts with the table's defaults
  // for them.
  db().execute(QStringLiteral("INSERT INTO queued_vehicle_media (workspace_id, vehicle_unit_id, bytes, filename, "
                              "content_type, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
               workspaceId(), unitId, bytes, fileName, contentType, nowText());
}

QList<QueuedVehiclePhoto> QueuedVehicleMediaRepository::photosForUnit(const QString &unitId) const {
  QList<QueuedVehiclePhoto> photos;
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, bytes, filename, content_type, status, attempt_count, last_error "
                     "FROM queued_vehicle_media WHERE workspace_id = ? AND vehicle_unit_id = ? ORDER BY id ASC"),
      workspaceId(), unitId);
  for (const SqlRow &row : rows) photos.append(photoFromRow(row));
  return photos;
}

QList<QueuedVehiclePhoto> QueuedVehicleMediaRepository::photosForDisplay(const QString &unitId) const {
  QList<QueuedVehiclePhoto> photos;
  // NULL AS bytes keeps the column photoFromRow expects without loading the image data; photos
  // from here carry no bytes to send.
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, NULL AS bytes, filename, content_type, status, attempt_count, last_error "
                     "FROM queued_vehicle_media WHERE workspace_id = ? AND vehicle_unit_id = ? ORDER BY id ASC"),
      workspaceId(), unitId);
  for (const SqlRow &row : rows) photos.append(photoFromRow(row));
  return photos;
}

QList<QueuedVehiclePhoto> QueuedVehicleMediaRepository::drainableForUnit(const QString &unitId) const {
  QList<QueuedVehiclePhoto> drainable;
  for (QueuedVehiclePhoto &photo : photosForUnit(unitId)) {
    const bool pending = photo.status == QLatin1String("pending");
    // A pending photo is taken whatever its count. A failed one is taken only below kAttemptCap;
    // once its count reaches the cap it stays out until retry is called.
    const bool retryable = photo.status == QLatin1String("failed") && photo.attemptCount < kAttemptCap;
    if (pending || retryable) drainable.append(std::move(photo));
  }
  return drainable;
}

// Zeroing the count gives the photo a full new run of attempts: its next failure counts as the
// first.
void QueuedVehicleMediaRepository::retry(qint64 id) {
  db().execute(QStringLiteral("UPDATE queued_vehicle_media SET status = 'pending', attempt_count = 0, last_error = NULL "
                              "WHERE workspace_id = ? AND id = ?"),
               workspaceId(), id);
}

void QueuedVehicleMediaRepository::remove(qint64 id) {
  db().execute(QStringLiteral("DELETE FROM queued_vehicle_media WHERE workspace_id = ? AND id = ?"), workspaceId(), id);
}

// The count is raised inside the statement, so no earlier read is needed: two failures from 0
// leave 2.
void QueuedVehicleMediaRepository::markFailed(qint64 id, const QString &error) {
  db().execute(QStringLiteral("UPDATE queued_vehicle_media SET status = 'failed', attempt_count = attempt_count + 1, "
                              "last_error = ? WHERE workspace_id = ? AND id = ?"),
               error, workspaceId(), id);
}

}  // namespace tavro
