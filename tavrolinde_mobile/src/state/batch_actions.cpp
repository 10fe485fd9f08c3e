#include "tavrolinde_mobile/src/state/batch_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_row_keys.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QStringList>

namespace tavro {

namespace batch_actions_detail {

BatchActionError offline() {
  return BatchActionError(BatchActionErrorKind::offline, QStringLiteral("No connection to the worker"));
}

qint64 flagValue(bool flag) { return flag ? 1 : 0; }

// The local copy of a created batch; a batch the device already holds keeps its product, number, expiry
// and cold-chain flag.
void mirrorCreate(SqliteDatabase &db, const BatchRow &row, const QString &now) {
  const qint64 changed =
      db.execute(QStringLiteral("UPDATE batches SET stock_qty = ?, is_recalled = ?, is_sample = ?, updated_at = ?"
                                " WHERE id = ?"),
                 row.stockQty, flagValue(row.isRecalled), flagValue(row.isSample), now, row.id);
  if (changed > 0) return;
  const QString expiryKey = dhakaExpiryDayKey(QDateTime::fromSecsSinceEpoch(row.expiryDate, Qt::UTC));
  db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled,"
                            " is_sample, is_cold_chain, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
             row.id, row.productId, row.batchNo, expiryKey, row.stockQty, flagValue(row.isRecalled),
             flagValue(row.isSample), now);
}

// Only the two fixed column names ever go into the statement's text; the values are bound.
void mirrorFlags(SqliteDatabase &db, const QString &batchId, std::optional<bool> isColdChainBroken,
                 std::optional<bool> isRecalled, const QString &now) {
  if (!isRecalled && !isColdChainBroken) return;
  QStringList assignments;
  if (isRecalled) assignments.append(QStringLiteral("is_recalled = ?"));
  if (isColdChainBroken) assignments.append(QStringLiteral("is_cold_chain = ?"));
  assignments.append(QStringLiteral("updated_at = ?"));
  SqliteStatement update = db.prepare(QStringLiteral("UPDATE batches SET ") + assignments.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE id = ?"));
  if (isRecalled && isColdChainBroken) {
    update.execute(flagValue(*isRecalled), flagValue(*isColdChainBroken), now, batchId);
  } else {
    update.execute(flagValue(isRecalled ? *isRecalled : *isColdChainBroken), now, batchId);
  }
}

// The server's answer is a live figure of the batch: the device's unsent movements go on top of it, and a
// pull page asked for before the adjustment cannot put the old figure back. The device's figure, or none.
std::optional<qint64> mirrorAdjust(SqliteDatabase &db, const QString &batchId, std::optional<qint64> costMinor,
                                   qint64 stockQty, const QString &workspaceId, const QString &now) {
  const std::optional<qint64> figure = applyLiveBatchStock(db, batchId, stockQty, workspaceId);
  if (costMinor) {
    db.execute(QStringLiteral("UPDATE batches SET cost_minor = ?, updated_at = ? WHERE id = ?"), *costMinor, now,
               batchId);
  } else {
    db.execute(QStringLiteral("UPDATE batches SET updated_at = ? WHERE id = ?"), now, batchId);
  }
  return figure;
}

QString workspaceOf(Ref &ref) {
  try {
    return activeWorkspaceSlug(ref.read(activeWorkspaceProvider)).value_or(QString());
  } catch (...) {
    return QString();
  }
}

// Whether the server does not know the batch yet (its receipt is still queued); false without a database.
bool awaitsItsMaker(Ref &ref, const QString &batchId, const QString &workspaceId) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
  if (!database) return false;
  try {
    return outboxBatchAwaitsItsMaker(database->connection(), workspaceId, batchId);
  } catch (const SqliteError &) {
    return false;
  }
}

// What the server's figure of the batch lacks; nothing when the database is not open.
std::optional<UnsentBatchStock> unsentOf(Ref &ref, const QString &batchId, const QString &workspaceId) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
  if (!database) return std::nullopt;
  try {
    return unsentBatchStock(database->connection(), batchId, workspaceId);
  } catch (const SqliteError &) {
    return std::nullopt;
  }
}

// Runs a write on the open database, if there is one; the server has the truth, so a failure is dropped and
// the next catalogue pull brings the row in line.
template <class Write>
void mirror(Ref &ref, Write write) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
  if (!database) return;
  try {
    write(database->connection(), isoUtcNow(*ref.read(clockProvider)));
  } catch (const SqliteError &) {
  }
}

}  // namespace batch_actions_detail

namespace bad = batch_actions_detail;

QString BatchActionError::typeName() const {
  switch (kind_) {
    case BatchActionErrorKind::offline: return QStringLiteral("BatchActionOffline");
    case BatchActionErrorKind::network: return QStringLiteral("BatchActionNetwork");
    case BatchActionErrorKind::rejected: break;
  }
  return QStringLiteral("BatchActionRejected");
}

BatchActionError mapBatchesErrorToAction(const BatchesError &error) {
  switch (error.kind()) {
    case BatchesErrorKind::notFound:
      return BatchActionError(BatchActionErrorKind::rejected, error.message(), QStringLiteral("not_found"));
    case BatchesErrorKind::validation:
      return BatchActionError(BatchActionErrorKind::rejected, error.message(), error.code().value_or(QString()));
    case BatchesErrorKind::unauthorized:
      return BatchActionError(BatchActionErrorKind::rejected, QStringLiteral("Not permitted"),
                              QStringLiteral("unauthorized"));
    case BatchesErrorKind::server:
    case BatchesErrorKind::network: break;
  }
  return BatchActionError(BatchActionErrorKind::network, error.message());
}

QCoro::Task<BatchActionResult<QString>> BatchActionsController::createBatch(BatchCreateBody body) {
  const std::shared_ptr<BatchesClient> client = ref_.read(batchesClientProvider);
  if (!client) co_return Err(bad::offline());
  const BatchesResult<BatchRow> answer = co_await client->createBatch(std::move(body));
  if (answer.isErr()) co_return Err(mapBatchesErrorToAction(answer.error()));
  const BatchRow &row = answer.value();
  if (ref_.mounted()) {
    bad::mirror(ref_, [&](SqliteDatabase &db, const QString &now) { bad::mirrorCreate(db, row, now); });
  }
  co_return Ok(row.id);
}

QCoro::Task<BatchActionResult<QString>> BatchActionsController::setFlags(QString batchId,
                                                                         std::optional<bool> isColdChainBroken,
                                                                         std::optional<bool> isRecalled) {
  const std::shared_ptr<BatchesClient> client = ref_.read(batchesClientProvider);
  if (!client) co_return Err(bad::offline());
  const BatchesResult<BatchRow> answer = co_await client->patchBatch(batchId, isRecalled, isColdChainBroken);
  if (answer.isErr()) co_return Err(mapBatchesErrorToAction(answer.error()));
  if (ref_.mounted()) {
    bad::mirror(ref_, [&](SqliteDatabase &db, const QString &now) {
      bad::mirrorFlags(db, batchId, isColdChainBroken, isRecalled, now);
    });
  }
  co_return Ok(batchId);
}

QCoro::Task<BatchActionResult<AdjustBatchResult>> BatchActionsController::adjustBatch(
    QString batchId, qint64 newQty, std::optional<qint64> costMinor, QString reason, QString managerPinHash,
    QString managerUserId, IntentKey key) {
  const std::shared_ptr<BatchesClient> client = ref_.read(batchesClientProvider);
  if (!client) co_return Err(bad::offline());
  // The count is of the shelf, which holds what the device sold, sent or received and has not yet pushed;
  // the server's figure does not. It is set to the count less those movements, so that it reaches the count
  // once they arrive. Rows refused for good or held for the user are not on their way: the server is set to
  // the shelf as if they never happen (the sheet names them, for the manager to discard or send knowingly).
  const QString workspaceId = bad::workspaceOf(ref_);
  UnsentBatchStock unsent = bad::unsentOf(ref_, batchId, workspaceId).value_or(UnsentBatchStock{});
  unsent.delta -= unsent.refusedDelta;
  if (unsent.inFlight || newQty - unsent.delta < 0 || bad::awaitsItsMaker(ref_, batchId, workspaceId)) {
    co_return Err(BatchActionError(BatchActionErrorKind::rejected,
                                   QStringLiteral("Stock moves of this batch are still being sent"),
                                   QStringLiteral("stock_moves_unsent")));
  }
  const BatchesResult<AdjustBatchResult> answer =
      co_await client->adjustBatch(batchId, newQty - unsent.delta, costMinor, std::move(reason),
                                   std::move(managerPinHash), std::move(managerUserId), std::move(key));
  if (answer.isErr()) co_return Err(mapBatchesErrorToAction(answer.error()));
  AdjustBatchResult result = answer.value();
  std::optional<qint64> figure;
  if (ref_.mounted()) {
    bad::mirror(ref_, [&](SqliteDatabase &db, const QString &now) {
      figure = bad::mirrorAdjust(db, batchId, costMinor, result.stockQty, workspaceId, now);
    });
  }
  // The manager sees the quantity the counter sells from.
  result.stockQty = figure.value_or(result.stockQty + unsent.delta);
  co_return Ok(result);
}

QStringList BatchActionsController::refusedRowKindsOf(const QString &batchId) {
  const std::optional<UnsentBatchStock> unsent = bad::unsentOf(ref_, batchId, bad::workspaceOf(ref_));
  return unsent ? unsent->refusedKinds : QStringList();
}

std::optional<qint64> BatchActionsController::deviceStockOf(const QString &batchId) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref_.read(appDatabaseProvider));
  if (!database) return std::nullopt;
  try {
    const std::optional<SqlRow> row =
        database->connection().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
    if (!row || row->at(0).isNull()) return std::nullopt;
    return row->at(0).asInt();
  } catch (const SqliteError &) {
    return std::nullopt;
  }
}

bool BatchActionsController::localBatchNoExists(const QString &batchNo, const QString &productId) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref_.read(appDatabaseProvider));
  if (!database) return false;
  const QString trimmed = trimText(batchNo);
  if (trimmed.isEmpty()) return false;
  try {
    return database->connection()
        .queryOne(QStringLiteral("SELECT 1 FROM batches WHERE product_id = ? AND batch_no = ? LIMIT 1"), productId,
                  trimmed)
        .has_value();
  } catch (const SqliteError &) {
    return false;
  }
}

const Provider<std::shared_ptr<BatchActionsController>> batchActionsControllerProvider{
    QStringLiteral("batchActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<BatchActionsController>(ref); }};

}  // namespace tavro
