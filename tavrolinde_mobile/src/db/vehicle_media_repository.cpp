/*
 * Keeps the documents and photos of vehicle units in two local tables, filled from fetched data,
 * from edits on the device and from online uploads. A document is found by its unit and type:
 * edits, fetches and scan uploads ask documentIdFor for the id before writing, and so land on the
 * same row. A photo is stored under the id that comes with the fetch or the upload. Only document
 * edits go through the outbox, so the document fetch checks for waiting writes and the photo fetch
 * does not. Uploads touch the database only after the client has returned a result.
 */
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"

#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"

#include <algorithm>

namespace tavro {

namespace vehicle_media_detail {

VehicleUnitDocumentRow documentFromRow(const SqlRow &row) {
  (void)row["vehicle_unit_id"].asOptionalText();
  VehicleUnitDocumentRow document;
  document.id = row["id"].asText();
  document.docType = vehicleTextOr(row["doc_type"]);
  // Falls back to the status a new VehicleUnitDocumentRow starts with.
  document.status = vehicleTextOr(row["status"], document.status);
  document.expiresOn = vehicleLenientTime(row["expires_on"]);
  document.r2Key = row["r2_key"].asOptionalText();
  return document;
}

VehicleUnitMediaRow mediaFromRow(const SqlRow &row) {
  (void)row["vehicle_unit_id"].asOptionalText();
  (void)row["r2_key"].asOptionalText();
  VehicleUnitMediaRow media;
  media.id = row["id"].asText();
  // An order that yields no number becomes 0 in the row; the sequence of the list was already set
  // by ORDER BY on the stored value.
  media.sortOrder = vehicleLenientInt(row["sort_order"]).value_or(0);
  media.isCover = vehicleFlag(row["is_cover"]);
  return media;
}

}  // namespace vehicle_media_detail

using namespace vehicle_media_detail;

VehicleMediaRepository::VehicleMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                               const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleMediaRepository") {}

// Holds one row per type as long as every writer takes its id from documentIdFor. A unit without
// records gives an empty list.
QList<VehicleUnitDocumentRow> VehicleMediaRepository::documentsFor(const QString &unitId) const {
  QList<VehicleUnitDocumentRow> documents;
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, vehicle_unit_id, doc_type, status, expires_on, r2_key FROM vehicle_unit_documents "
                     "WHERE workspace_id = ? AND vehicle_unit_id = ? ORDER BY doc_type"),
      workspaceId(), unitId);
  for (const SqlRow &row : rows) documents.append(documentFromRow(row));
  return documents;
}

QList<VehicleUnitMediaRow> VehicleMediaRepository::mediaFor(const QString &unitId) const {
  QList<VehicleUnitMediaRow> media;
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, vehicle_unit_id, r2_key, sort_order, is_cover FROM vehicle_unit_media "
                     "WHERE workspace_id = ? AND vehicle_unit_id = ? ORDER BY sort_order"),
      workspaceId(), unitId);
  for (const SqlRow &row : rows) media.append(mediaFromRow(row));
  return media;
}

// Judged from the photos mirrored on this device, so the answer is only as fresh as the last fetch
// or upload stored here.
VehicleListingGate VehicleMediaRepository::listingGateStatus(const QString &unitId) const {
  const QList<VehicleUnitMediaRow> media = mediaFor(unitId);
  VehicleListingGate gate;
  gate.photoCount = media.size();
  gate.hasCover = std::any_of(media.cbegin(), media.cend(), [](const VehicleUnitMediaRow &row) { return row.isCover; });
  // Both conditions must hold: three photos without a cover do not pass, nor do two with one,
  // while three of which one is the cover do.
  gate.mayList = gate.photoCount >= 3 && gate.hasCover;
  return gate;
}

// Returns the stored id of the unit's document of this type, or a new one. A new id is not saved
// here, so two calls before the row is written give different ids; callers ask once and use the
// result for both payload and row.
QString VehicleMediaRepository::documentIdFor(const QString &unitId, const QString &docType) const {
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT id FROM vehicle_unit_documents WHERE workspace_id = ? AND vehicle_unit_id = ? "
                     "AND doc_type = ? LIMIT 1"),
      workspaceId(), unitId, docType);
  if (row) return row->at(0).asText();
  return newVehicleRecordId(u"vdc_");
}

void VehicleMediaRepository::enqueueDocumentUpsert(OutboxWriter &outbox, const VehicleDocumentEdit &edit) {
  const QString id = documentIdFor(edit.unitId, edit.docType);
  Json fields = Json::object();
  fields["vehicle_unit_id"] = vehicleJsonText(edit.unitId);
  fields["doc_type"] = vehicleJsonText(edit.docType);
  // Only what the edit holds is sent, matching the columns the update below touches.
  if (edit.status) fields["status"] = vehicleJsonText(*edit.status);
  if (edit.expiresOn) fields["expires_on"] = vehicleEpochSeconds(*edit.expiresOn);
  Json payload = Json::object();
  payload["vehicle_document_id"] = vehicleJsonText(id);
  payload["fields"] = std::move(fields);

  // A stored record changes only in what the edit sends: its scan key and an unsent status or expiry stay.
  QString update = QStringLiteral("updated_at = excluded.updated_at");
  // `excluded` is the row the INSERT tried to add, so the bound values serve both the insert and
  // the update.
  if (edit.status) update += QStringLiteral(", status = excluded.status");
  if (edit.expiresOn) update += QStringLiteral(", expires_on = excluded.expires_on");
  const QString sql = QStringLiteral(
                          "INSERT INTO vehicle_unit_documents (workspace_id, id, vehicle_unit_id, doc_type, status, "
                          "expires_on, r2_key, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?) "
                          "ON CONFLICT (workspace_id, id) DO UPDATE SET %1")
                          .arg(update);
  const QString now = nowText();
  queueAndApply(outbox, QStringLiteral("vehicle_document.upsert"), payload, [&] {
    // "missing" is only for a record that is not stored yet. If a stored "present" document gets
    // an edit with just an expiry, this value is bound too, but the update does not name status
    // and "present" stays.
    db().execute(sql, workspaceId(), id, edit.unitId, edit.docType, edit.status.value_or(QStringLiteral("missing")),
                 vehicleStoredSentTime(edit.expiresOn), now, now);
  });
}

bool VehicleMediaRepository::upsertDocumentFromFetch(const QString &unitId, const VehicleUnitDocumentDto &document) {
  // The fetched document is matched by type, so it updates a record first made on this device
  // instead of adding a second one.
  const QString id = documentIdFor(unitId, document.docType);
  // An edit still in the outbox is newer than the fetched copy, which would overwrite its status
  // and expiry. The key is the one enqueueDocumentUpsert puts in its payload.
  if (vehicleWriteWaiting(db(), workspaceId(), "vehicle_document_id", id)) return false;
  const QString now = nowText();
  // Unlike an edit, a fetch replaces status, expiry and scan key together, also with empty values.
  // Unit and type need no update because the id was found through them, and created_at keeps its
  // first value.
  return db().execute(
             QStringLiteral("INSERT INTO vehicle_unit_documents (workspace_id, id, vehicle_unit_id, doc_type, status, "
                            "expires_on, r2_key, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                            "ON CONFLICT (workspace_id, id) DO UPDATE SET status = excluded.status, "
                            "expires_on = excluded.expires_on, r2_key = excluded.r2_key, "
                            "updated_at = excluded.updated_at"),
             workspaceId(), id, unitId, document.docType, document.status, vehicleStoredTime(document.expiresOn),
             document.r2Key, now, now) > 0;
}

bool VehicleMediaRepository::upsertMediaFromFetch(const QString &unitId, const VehicleUnitMediaDto &media) {
  // The id is the conflict key, so photos without one would all fall on the same row.
  if (media.id.isEmpty()) return false;
  const QString now = nowText();
  // On a known id the unit and creation time stay as first stored; key, order and cover mark
  // follow the server.
  return db().execute(QStringLiteral("INSERT INTO vehicle_unit_media (workspace_id, id, vehicle_unit_id, r2_key, "
                                     "sort_order, is_cover, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                     "ON CONFLICT (workspace_id, id) DO UPDATE SET r2_key = excluded.r2_key, "
                                     "sort_order = excluded.sort_order, is_cover = excluded.is_cover, "
                                     "updated_at = excluded.updated_at"),
                      workspaceId(), media.id, unitId, media.r2Key, media.sortOrder, media.isCover, now, now) > 0;
}

// Drops the photos of a unit that the server no longer lists. `fetchedIds` must be the complete
// list for the unit: ids left out of a partial page would be deleted here.
qint64 VehicleMediaRepository::removeMediaNotIn(const QString &unitId, const QStringList &fetchedIds) {
  QString sql = QStringLiteral("DELETE FROM vehicle_unit_media WHERE workspace_id = ? AND vehicle_unit_id = ?");
  QList<SqlValue> args = {workspaceId(), unitId};
  // An empty list adds no condition, so every photo of the unit is deleted. It must therefore mean
  // that the server has none, not that the fetch failed.
  if (!fetchedIds.isEmpty()) {
    QStringList marks;
    for (const QString &id : fetchedIds) {
      marks.append(QStringLiteral("?"));
      // One mark and one value per id, after the two values already bound: two ids give NOT IN
      // (?,?) and four values in all.
      args.append(id);
    }
    sql += QStringLiteral(" AND id NOT IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  return executeWithArgs(db(), sql, args);
}

// Deletes the local row only; nothing is queued for the server.
void VehicleMediaRepository::removeMedia(const QString &mediaId) {
  db().execute(QStringLiteral("DELETE FROM vehicle_unit_media WHERE workspace_id = ? AND id = ?"), workspaceId(), mediaId);
}

// The parameters are taken by value because the coroutine outlives the call expression that
// started it. The repository itself is used again after the await, so it must live until the task
// ends. False means there was no client or no upload result, and nothing was stored.
QCoro::Task<bool> VehicleMediaRepository::uploadPhotoOnline(std::shared_ptr<VehicleClient> client, QByteArray bytes,
                                                            QString contentType, QString fileName, QString unitId) {
  if (!client) co_return false;
  // unitId is copied, not moved, because the row below still needs it.
  const std::optional<VehicleMediaUploadResultDto> uploaded =
      co_await client->uploadPhoto(std::move(bytes), std::move(contentType), std::move(fileName), unitId);
  if (!uploaded) co_return false;
  // Counted after the await, so photos stored while the upload ran are included. COUNT(*) always
  // gives one row, so the result can be read without a check.
  const qint64 count =
      db().queryOne(QStringLiteral("SELECT COUNT(*) FROM vehicle_unit_media WHERE workspace_id = ? AND vehicle_unit_id = ?"),
                    workspaceId(), unitId)
          ->at(0)
          .asInt();
  const QString now = nowText();
  // The count before the insert serves as the zero-based position: the first photo gets order 0
  // and becomes the cover, and a fourth gets order 3 and does not.
  db().execute(QStringLiteral("INSERT OR REPLACE INTO vehicle_unit_media (workspace_id, id, vehicle_unit_id, r2_key, "
                              "sort_order, is_cover, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               workspaceId(), uploaded->id, unitId, uploaded->key, count, count == 0, now, now);
  co_return true;
}

QCoro::Task<bool> VehicleMediaRepository::uploadDocumentScanOnline(std::shared_ptr<VehicleClient> client,
                                                                   QByteArray bytes, QString contentType,
                                                                   QString docType, QString fileName, QString unitId) {
  if (!client) co_return false;
  // docType and unitId are passed unmoved since they are needed again to find the record. The id
  // is looked up only after the upload, so a record created in the meantime is reused.
  const std::optional<QString> key = co_await client->uploadDocumentScan(std::move(bytes), std::move(contentType),
                                                                         docType, std::move(fileName), unitId);
  if (!key) co_return false;
  // The record keeps its id, creation time and expiry; only the scan and the status change.
  const QString id = documentIdFor(unitId, docType);
  const QString now = nowText();
  // A first scan creates the record as present with no expiry. For a stored one the NULL expiry is
  // bound but not applied, because the update leaves expires_on out.
  db().execute(QStringLiteral("INSERT INTO vehicle_unit_documents (workspace_id, id, vehicle_unit_id, doc_type, status, "
                              "expires_on, r2_key, created_at, updated_at) VALUES (?, ?, ?, ?, 'present', NULL, ?, ?, ?) "
                              "ON CONFLICT (workspace_id, id) DO UPDATE SET status = excluded.status, "
                              "r2_key = excluded.r2_key, updated_at = excluded.updated_at"),
               workspaceId(), id, unitId, docType, *key, now, now);
  co_return true;
}

}  // namespace tavro
