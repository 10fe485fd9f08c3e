/*
 * Keeps the media of trade-in intakes as rows of one SQLite table, scoped to a workspace, and
 * sends an intake's pending rows to the server one by one. A row is inserted as pending, and
 * leaves the table once uploaded or turns failed after too many tries. Readiness is worked out
 * from the outbox: an intake whose receive entry is still unsent is held back. Rows may point at
 * files on disk, and the row is deleted before its file. The providers at the end rebuild the
 * repository from the open database and active workspace, and hand out the failed rows.
 */
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QFile>

namespace tavro {

namespace trade_in_media_upload_detail {

// Accepts the nullable column value as read, so callers need no check of their own. The result of
// the removal is dropped: by then the row is gone, and that stands whatever happens to the file.
void removeMediaFile(const std::optional<QString> &path) {
  if (path && !path->isEmpty()) QFile::remove(*path);  // a file already gone is no error
}

// Needs a row that selected all eight columns read here. Each optional column is copied only if it
// has the expected SQLite type, so a NULL leaves the member at its default instead of becoming an
// empty value or 0.
QueuedTradeInMedia mediaFromRow(const SqlRow &row) {
  QueuedTradeInMedia item;
  item.id = row["id"].asInt();
  item.kind = row["kind"].asText();
  if (row["blob"].type() == SqlType::Blob) item.blob = row["blob"].asBlob();
  if (row["file_path"].type() == SqlType::Text) item.filePath = row["file_path"].asText();
  if (row["sha256_hex"].type() == SqlType::Text) item.digestHex = row["sha256_hex"].asText();
  if (row["content_type"].type() == SqlType::Text) item.contentType = row["content_type"].asText();
  if (row["bytes"].type() == SqlType::Integer) item.byteSize = row["bytes"].asInt();
  if (row["duration_ms"].type() == SqlType::Integer) item.durationMs = row["duration_ms"].asInt();
  return item;
}

}  // namespace trade_in_media_upload_detail

QueuedTradeInMediaRepository::QueuedTradeInMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                           const Clock &clock)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  // Tests the member, because the parameter has already been moved from. The clock is kept by
  // reference and must outlive the repository.
  if (workspaceId_.isEmpty()) throw StateError("QueuedTradeInMediaRepository needs a workspace id");
}

SqliteDatabase &QueuedTradeInMediaRepository::db() const { return database_->connection(); }

void QueuedTradeInMediaRepository::enqueue(const QString &intakeId, const QString &unitId,
                                           const QueuedTradeInMedia &item) {
  const QString now = isoUtcNow(clock_);
  // One transaction, so a failed insert also brings back the item it was to replace. The delete
  // ignores status, so a retired item of that kind gives way too. The insert names neither status
  // nor attempt_count; both come from the table's defaults.
  db().transaction([&] {
    db().execute(
        QStringLiteral("DELETE FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ? AND kind = ?"),
        workspaceId_, intakeId, item.kind);
    db().execute(QStringLiteral("INSERT INTO queued_trade_in_media(workspace_id, intake_id, unit_id, kind, blob, "
                                "file_path, sha256_hex, content_type, bytes, duration_ms, created_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 workspaceId_, intakeId, unitId, item.kind, item.blob, item.filePath, item.digestHex, item.contentType,
                 item.byteSize, item.durationMs, now);
  });
}

QList<QueuedTradeInMedia> QueuedTradeInMediaRepository::mediaForIntake(const QString &intakeId) const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, kind, blob, file_path, sha256_hex, content_type, bytes, duration_ms "
                     "FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ? AND status = 'pending' "
                     "ORDER BY id ASC"),
      workspaceId_, intakeId);
  QList<QueuedTradeInMedia> out;
  out.reserve(rows.size());
  for (const SqlRow &row : rows) out.append(trade_in_media_upload_detail::mediaFromRow(row));
  return out;
}

bool QueuedTradeInMediaRepository::hasFor(const QString &intakeId) const {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ? "
                               "AND status = 'pending' LIMIT 1"),
                workspaceId_, intakeId)
      .has_value();
}

bool QueuedTradeInMediaRepository::recordFailure(const QString &intakeId, const QString &kind, const QString &error) {
  // The kind is enough to find the row, since enqueue leaves one row per intake and kind.
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT id, attempt_count FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ? "
                     "AND kind = ? AND status = 'pending' ORDER BY id ASC LIMIT 1"),
      workspaceId_, intakeId, kind);
  if (!row) return false;
  // A NULL count reads as 0. With kMaxAttempts at 9, a stored 7 becomes 8 and the row stays
  // pending; a stored 8 becomes 9 and the row turns failed, which hides it from mediaForIntake,
  // hasFor and intakesReadyToUpload.
  const qint64 attempts = row->value(QStringLiteral("attempt_count")).asOptionalInt().value_or(0) + 1;
  const bool retired = attempts >= kMaxAttempts;
  db().execute(QStringLiteral("UPDATE queued_trade_in_media SET attempt_count = ?, last_error = ?, status = ? "
                              "WHERE workspace_id = ? AND id = ?"),
               attempts, error, retired ? QStringLiteral("failed") : QStringLiteral("pending"), workspaceId_,
               row->value(QStringLiteral("id")).asInt());
  return retired;
}

qint64 QueuedTradeInMediaRepository::clearForIntake(const QString &intakeId) {
  // The paths must be read first, because the delete below takes the only record of them.
  const QList<SqlRow> files = db().query(
      QStringLiteral("SELECT file_path FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ? "
                     "AND file_path IS NOT NULL"),
      workspaceId_, intakeId);
  const qint64 removed = db().execute(
      QStringLiteral("DELETE FROM queued_trade_in_media WHERE workspace_id = ? AND intake_id = ?"), workspaceId_,
      intakeId);
  for (const SqlRow &row : files) trade_in_media_upload_detail::removeMediaFile(row["file_path"].asOptionalText());
  return removed;
}

qint64 QueuedTradeInMediaRepository::removeUploaded(const QList<qint64> &ids) {
  if (ids.isEmpty()) return 0;
  QList<std::optional<QString>> files;
  // The paths are collected outside the lambda so that they can be used after the commit. An id
  // listed twice, or one of another workspace, finds no row and adds 0 to the count.
  const qint64 removed = db().transaction([&] {
    qint64 count = 0;
    auto find = db().prepare(
        QStringLiteral("SELECT file_path FROM queued_trade_in_media WHERE workspace_id = ? AND id = ?"));
    auto remove = db().prepare(QStringLiteral("DELETE FROM queued_trade_in_media WHERE workspace_id = ? AND id = ?"));
    for (const qint64 id : ids) {
      if (const std::optional<SqlRow> row = find.queryOne(workspaceId_, id)) {
        files.append(row->value(QStringLiteral("file_path")).asOptionalText());
      }
      count += remove.execute(workspaceId_, id);
    }
    return count;
  });
  // Only after the rows are gone: a failed delete must not leave a row whose file was removed.
  for (const auto &path : files) trade_in_media_upload_detail::removeMediaFile(path);
  return removed;
}

QStringList QueuedTradeInMediaRepository::intakesReadyToUpload() const {
  // An intake with no matching outbox row counts as ready. json_extract raises an error on
  // malformed JSON, hence the json_valid test; such a payload holds no intake back. Sorting is by
  // the lowest pending id: with rows 4 and 9 for one intake and 6 for another, the first goes
  // ahead.
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT q.intake_id AS intake_id FROM queued_trade_in_media q WHERE q.workspace_id = ?"
                     " AND q.status = 'pending' AND NOT EXISTS ("
                     "SELECT 1 FROM outbox o WHERE o.workspace_id = q.workspace_id AND o.kind = 'product_unit.receive'"
                     " AND o.status <> 'sent' AND json_valid(o.payload_json)"
                     " AND json_extract(o.payload_json, '$.fields.seller_kyc.intake_id') = q.intake_id)"
                     " GROUP BY q.intake_id ORDER BY MIN(q.id)"),
      workspaceId_);
  QStringList intakes;
  for (const SqlRow &row : rows) intakes.append(row["intake_id"].asText());
  return intakes;
}

QList<FailedTradeInMedia> QueuedTradeInMediaRepository::failedItems() const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, intake_id, unit_id, kind, attempt_count, last_error, file_path, created_at "
                     "FROM queued_trade_in_media WHERE workspace_id = ? AND status = 'failed' ORDER BY id ASC"),
      workspaceId_);
  QList<FailedTradeInMedia> out;
  out.reserve(rows.size());
  for (const SqlRow &row : rows) {
    FailedTradeInMedia item;
    item.id = row["id"].asInt();
    item.intakeId = row["intake_id"].asText();
    item.unitId = row["unit_id"].asText();
    item.kind = row["kind"].asText();
    item.attemptCount = row["attempt_count"].asOptionalInt().value_or(0);
    item.lastError = row["last_error"].asOptionalText();
    item.filePath = row["file_path"].asOptionalText();
    item.createdAt = row["created_at"].asText();
    out.append(std::move(item));
  }
  return out;
}

qint64 QueuedTradeInMediaRepository::failedCount() const {
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COUNT(*) AS n FROM queued_trade_in_media WHERE workspace_id = ? AND status = 'failed'"),
      workspaceId_);
  return row ? row->value(QStringLiteral("n")).asInt() : 0;
}

qint64 QueuedTradeInMediaRepository::pendingCount() const {
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COUNT(*) AS n FROM queued_trade_in_media WHERE workspace_id = ?"), workspaceId_);
  return row ? row->value(QStringLiteral("n")).asInt() : 0;
}

const Provider<std::shared_ptr<QueuedTradeInMediaRepository>> queuedTradeInMediaRepositoryProvider{
    QStringLiteral("queuedTradeInMediaRepositoryProvider"),
    [](Ref &ref) -> std::shared_ptr<QueuedTradeInMediaRepository> {
      // Database and workspace are both watched before either is tested, so a change in whichever
      // is missing can rebuild the repository.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      const std::optional<QString> workspaceId = activeWorkspaceSlug(ref.watch(activeWorkspaceProvider));
      if (!database || !workspaceId) return nullptr;
      return std::make_shared<QueuedTradeInMediaRepository>(std::move(database), *workspaceId,
                                                            *ref.watch(clockProvider));
    }};

std::shared_ptr<TradeInMediaQueue> watchTradeInMediaQueue(Ref &ref) { return ref.watch(queuedTradeInMediaRepositoryProvider); }

// The list is read when the provider is built; it depends on the repository object, not on the
// table's rows.
const Provider<QList<FailedTradeInMedia>> failedTradeInMediaProvider{
    QStringLiteral("failedTradeInMediaProvider"), [](Ref &ref) -> QList<FailedTradeInMedia> {
      const std::shared_ptr<QueuedTradeInMediaRepository> repository = ref.watch(queuedTradeInMediaRepositoryProvider);
      return repository ? repository->failedItems() : QList<FailedTradeInMedia>{};
    }};

// The shared pointers and the id are taken by value, so the coroutine owns them while an upload is
// suspended.
QCoro::Task<void> uploadQueuedTradeInMedia(std::shared_ptr<TradeInMediaClient> client, QString intakeId,
                                           std::shared_ptr<QueuedTradeInMediaRepository> repository) {
  if (!client || !repository) co_return;
  QStringList failures;
  try {
    const QList<QueuedTradeInMedia> items = repository->mediaForIntake(intakeId);
    if (items.isEmpty()) co_return;
    QList<qint64> sent;
    for (const QueuedTradeInMedia &item : items) {
      bool ok = false;
      std::optional<QString> damaged;
      // The inner try confines an exception to its own item, so the later ones are still
      // attempted. Say the first succeeds, the second returns false and the third throws: the
      // first is removed after the loop, the second is stored as "upload_failed", and the third
      // gets the "unexpected_" prefix and is the only one reported.
      try {
        ok = co_await client->uploadOne(intakeId, item);
      } catch (...) {
        damaged = describeException(std::current_exception());
      }
      if (ok) {
        sent.append(item.id);
        continue;
      }
      if (damaged) failures.append(*damaged);
      repository->recordFailure(intakeId, item.kind,
                                damaged ? QStringLiteral("unexpected_") + *damaged : QStringLiteral("upload_failed"));
    }
    repository->removeUploaded(sent);
  } catch (...) {
    failures.append(describeException(std::current_exception()));
  }
  for (const QString &failure : failures) reportError(failure, QString(), QStringLiteral("sync.kyc_media_drain"));
}

}  // namespace tavro
