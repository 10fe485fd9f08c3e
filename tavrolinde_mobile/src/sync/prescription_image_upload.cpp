/*
 * Keeps the queued picture rows of one workspace and drains them to the server. Each statement is
 * bound to the workspace id, and the repository caches no rows, so the table is the state its
 * methods share. The upload routine loads one prescription's pictures, sends them in turn, and
 * deletes a row or counts its failure before it goes on to the next. It does not look at the
 * outbox itself: prescriptionsReadyToUpload is the query that tells which prescriptions are due.
 */
#include "tavrolinde_mobile/src/sync/prescription_image_upload.h"

#include "tavrolinde_mobile/src/net/prescriptions_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <optional>

namespace tavro {

QueuedPrescriptionImagesRepository::QueuedPrescriptionImagesRepository(std::shared_ptr<AppDatabase> database,
                                                                       QString workspaceId)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)) {
  // Tests the member, because the parameter has already been moved from when the body runs.
  if (workspaceId_.isEmpty()) throw StateError("QueuedPrescriptionImagesRepository needs a workspace id");
}

SqliteDatabase &QueuedPrescriptionImagesRepository::db() const { return database_->connection(); }

QList<QueuedPrescriptionImage> QueuedPrescriptionImagesRepository::imagesFor(const QString &prescriptionLocalId) const {
  QList<QueuedPrescriptionImage> out;
  for (const SqlRow &row : db().query(QStringLiteral("SELECT id, bytes, filename, content_type, attempt_count "
                                                     "FROM queued_prescription_images WHERE workspace_id = ? AND "
                                                     "prescription_local_id = ? ORDER BY id"),
                                      workspaceId_, prescriptionLocalId)) {
    QueuedPrescriptionImage queued;
    queued.id = row["id"].asInt();
    // A row whose bytes are not a blob, such as NULL, is still listed with its photo bytes left at
    // their default, so its id stays available for remove and recordFailure.
    if (row["bytes"].type() == SqlType::Blob) queued.image.bytes = row["bytes"].asBlob();
    queued.image.filename = row["filename"].asText();
    queued.image.contentType = row["content_type"].asText();
    queued.attemptCount = row["attempt_count"].asInt();
    out.append(std::move(queued));
  }
  return out;
}

bool QueuedPrescriptionImagesRepository::hasFor(const QString &prescriptionLocalId) const {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM queued_prescription_images WHERE workspace_id = ? AND "
                               "prescription_local_id = ? LIMIT 1"),
                workspaceId_, prescriptionLocalId)
      .has_value();
}

// The count is raised inside the SQL, not from an attemptCount read earlier, so a stale copy
// cannot set it back.
void QueuedPrescriptionImagesRepository::recordFailure(qint64 id, const QString &error) {
  db().execute(QStringLiteral("UPDATE queued_prescription_images SET attempt_count = attempt_count + 1, last_error = ? "
                              "WHERE workspace_id = ? AND id = ?"),
               error, workspaceId_, id);
}

bool QueuedPrescriptionImagesRepository::remove(qint64 id) {
  return db().execute(QStringLiteral("DELETE FROM queued_prescription_images WHERE workspace_id = ? AND id = ?"),
                      workspaceId_, id) > 0;
}

// Ready means that no unsent outbox row exists, so a prescription with no outbox row at all
// qualifies too. Grouping names each prescription once, placed by its oldest picture: ids 3 and 7
// for A and 5 for B give A, B.
QStringList QueuedPrescriptionImagesRepository::prescriptionsReadyToUpload() const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT q.prescription_local_id AS rx FROM queued_prescription_images q WHERE q.workspace_id = ? "
                     "AND NOT EXISTS (SELECT 1 FROM outbox o WHERE o.workspace_id = q.workspace_id AND "
                     "o.kind = 'prescription' AND o.local_id = q.prescription_local_id AND o.status <> 'sent') "
                     "GROUP BY q.prescription_local_id ORDER BY MIN(q.id)"),
      workspaceId_);
  QStringList ids;
  for (const SqlRow &row : rows) ids.append(row["rx"].asText());
  return ids;
}

qint64 QueuedPrescriptionImagesRepository::pendingCount() const {
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COUNT(*) AS n FROM queued_prescription_images WHERE workspace_id = ?"), workspaceId_);
  return row ? row->value(QStringLiteral("n")).asInt() : 0;
}

const Provider<std::shared_ptr<QueuedPrescriptionImagesRepository>> queuedPrescriptionImagesRepositoryProvider{
    QStringLiteral("queuedPrescriptionImagesRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<QueuedPrescriptionImagesRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!database || !workspaceId) return nullptr;
      return std::make_shared<QueuedPrescriptionImagesRepository>(std::move(database), *workspaceId);
    }};

QCoro::Task<void> uploadQueuedPrescriptionImages(std::shared_ptr<PrescriptionsClient> client,
                                                 std::shared_ptr<QueuedPrescriptionImagesRepository> repository,
                                                 QString prescriptionLocalId) {
  if (!client || !repository) co_return;
  std::optional<QString> failure;
  try {
    // The list is read once, before the first upload, so deleting rows inside the loop does not
    // disturb it; a picture queued meanwhile waits for the next call.
    for (const QueuedPrescriptionImage &item : repository->imagesFor(prescriptionLocalId)) {
      std::optional<QString> key;
      try {
        key = co_await client->uploadImage(prescriptionLocalId, item.image);
      } catch (...) {
        failure = describeException(std::current_exception());
      }
      // The row goes only after the upload returned a key. If the app stops between the two, the
      // row is still there and the picture is sent again.
      if (key) {
        repository->remove(item.id);
      } else {
        repository->recordFailure(item.id, failure.value_or(QStringLiteral("upload_failed")));
      }
    }
  } catch (...) {
    // Reached when the store throws: the loop ends, and the pictures not yet tried stay queued
    // with their counts unchanged.
    failure = describeException(std::current_exception());
  }
  // One report per call, with the last failure: three uploads that throw are counted on three rows
  // but reported once.
  if (failure) reportError(*failure, QString(), QStringLiteral("sync.prescription_images"));
}

}  // namespace tavro
