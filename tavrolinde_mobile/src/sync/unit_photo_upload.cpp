#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

QueuedUnitPhotosRepository::QueuedUnitPhotosRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                       const Clock &clock)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  if (workspaceId_.isEmpty()) throw StateError("QueuedUnitPhotosRepository needs a workspace id");
}

SqliteDatabase &QueuedUnitPhotosRepository::db() const { return database_->connection(); }

void QueuedUnitPhotosRepository::enqueue(const QString &unitId, const QList<UnitPhotoUpload> &photos) {
  if (photos.isEmpty()) return;
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("DELETE FROM queued_unit_photos WHERE workspace_id = ? AND unit_id = ?"), workspaceId_,
                 unitId);
    auto insert = db().prepare(
        QStringLiteral("INSERT INTO queued_unit_photos(workspace_id, unit_id, ordinal, bytes, filename, content_type, "
                       "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (qsizetype ordinal = 0; ordinal < photos.size(); ++ordinal) {
      const UnitPhotoUpload &photo = photos.at(ordinal);
      insert.execute(workspaceId_, unitId, qint64(ordinal), photo.bytes, photo.filename, photo.contentType, now);
    }
  });
}

QList<QueuedUnitPhoto> QueuedUnitPhotosRepository::photosForUnit(const QString &unitId) const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, bytes, filename, content_type FROM queued_unit_photos "
                     "WHERE workspace_id = ? AND unit_id = ? ORDER BY ordinal ASC, id ASC"),
      workspaceId_, unitId);
  QList<QueuedUnitPhoto> out;
  out.reserve(rows.size());
  for (const SqlRow &row : rows) {
    QueuedUnitPhoto queued;
    queued.id = row["id"].asInt();
    const SqlValue &bytes = row["bytes"];
    if (bytes.type() == SqlType::Blob) queued.photo.bytes = bytes.asBlob();
    const SqlValue &filename = row["filename"];
    queued.photo.filename =
        filename.type() == SqlType::Text ? filename.asText() : QStringLiteral("unit-photo.jpg");
    const SqlValue &contentType = row["content_type"];
    queued.photo.contentType =
        contentType.type() == SqlType::Text ? contentType.asText() : QStringLiteral("image/jpeg");
    out.append(std::move(queued));
  }
  return out;
}

bool QueuedUnitPhotosRepository::hasPhotosFor(const QString &unitId) const {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM queued_unit_photos WHERE workspace_id = ? AND unit_id = ? LIMIT 1"),
                workspaceId_, unitId)
      .has_value();
}

qint64 QueuedUnitPhotosRepository::clearForUnit(const QString &unitId) {
  return db().execute(QStringLiteral("DELETE FROM queued_unit_photos WHERE workspace_id = ? AND unit_id = ?"),
                      workspaceId_, unitId);
}

qint64 QueuedUnitPhotosRepository::removePhotos(const QList<qint64> &ids) {
  if (ids.isEmpty()) return 0;
  return db().transaction([&] {
    qint64 removed = 0;
    auto remove = db().prepare(QStringLiteral("DELETE FROM queued_unit_photos WHERE workspace_id = ? AND id = ?"));
    for (const qint64 id : ids) removed += remove.execute(workspaceId_, id);
    return removed;
  });
}

qint64 QueuedUnitPhotosRepository::pendingCount() const {
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COUNT(*) AS n FROM queued_unit_photos WHERE workspace_id = ?"), workspaceId_);
  return row ? row->value(QStringLiteral("n")).asInt() : 0;
}

QStringList QueuedUnitPhotosRepository::unitsReadyToUpload() const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT q.unit_id AS unit_id FROM queued_unit_photos q WHERE q.workspace_id = ? AND NOT EXISTS ("
                     "SELECT 1 FROM outbox o WHERE o.workspace_id = q.workspace_id AND o.kind = 'product_unit.receive'"
                     " AND o.status <> 'sent' AND json_valid(o.payload_json)"
                     " AND json_extract(o.payload_json, '$.product_unit_id') = q.unit_id)"
                     " GROUP BY q.unit_id ORDER BY MIN(q.id)"),
      workspaceId_);
  QStringList units;
  for (const SqlRow &row : rows) units.append(row["unit_id"].asText());
  return units;
}

const Provider<std::shared_ptr<QueuedUnitPhotosRepository>> queuedUnitPhotosRepositoryProvider{
    QStringLiteral("queuedUnitPhotosRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<QueuedUnitPhotosRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!database || !workspaceId) return nullptr;
      return std::make_shared<QueuedUnitPhotosRepository>(std::move(database), *workspaceId, *ref.watch(clockProvider));
    }};

std::shared_ptr<UnitPhotoQueue> watchUnitPhotoQueue(Ref &ref) { return ref.watch(queuedUnitPhotosRepositoryProvider); }

QCoro::Task<void> uploadQueuedUnitPhotos(std::shared_ptr<ProductUnitsClient> client,
                                         std::shared_ptr<QueuedUnitPhotosRepository> repository, QString unitId) {
  if (!client || !repository) co_return;
  std::optional<QString> failure;
  try {
    const QList<QueuedUnitPhoto> queued = repository->photosForUnit(unitId);
    if (queued.isEmpty()) co_return;
    QList<UnitPhotoUpload> photos;
    photos.reserve(queued.size());
    for (const QueuedUnitPhoto &item : queued) photos.append(item.photo);

    const UnitPhotoStampResult result = co_await client->uploadAndStampPhotos(std::move(photos), unitId);
    if (!result.stamped) co_return;
    // By row id: photos queued for the unit again while this upload ran have new rows and stay.
    QList<qint64> sent;
    for (const UploadedUnitPhoto &photo : result.uploaded) sent.append(queued.at(photo.index).id);
    repository->removePhotos(sent);
  } catch (...) {
    failure = describeException(std::current_exception());
  }
  if (failure) reportError(*failure, QString(), QStringLiteral("sync.unit_photos_drain"));
}

}  // namespace tavro
