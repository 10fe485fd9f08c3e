/*
 * Sends a write-off to the server and, once it is accepted, applies the same decrease to the local
 * stock row. submit passes three gates in order: a client must exist, the batch's own receipt must
 * not still be queued, and the server must say yes; only then is the local table touched. Failures
 * from the client are translated into the action's own error type, which exposes a code for
 * refusals only. The local helpers swallow SqliteError, so a database failure there is not
 * reported to the caller.
 */
#include "tavrolinde_mobile/src/state/write_off_actions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_row_keys.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

namespace tavro {

namespace write_off_actions_detail {

// The local quantity never drops below 0; a quantity of 0 or less changes nothing. A live figure that came
// while the write-off was on its way already holds it.
void mirrorDecrement(Ref &ref, const QString &batchId, qint64 qty, qint64 liveMarkBefore) {
  if (qty <= 0) return;
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
  if (!database) return;
  try {
    // The change is passed signed, so a write-off of 5 goes in as -5.
    applyAnsweredStockWrite(database->connection(), batchId, -qty, liveMarkBefore, isoUtcNow(*ref.read(clockProvider)));
  } catch (const SqliteError &) {
  }
}

// Whether the server does not know the batch yet (its receipt is still queued); false without a database or
// workspace.
bool awaitsItsMaker(Ref &ref, const QString &batchId) {
  const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.read(appDatabaseProvider));
  const std::optional<QString> workspace = activeWorkspaceSlug(ref.read(activeWorkspaceProvider));
  if (!database || !workspace) return false;
  try {
    return outboxBatchAwaitsItsMaker(database->connection(), *workspace, batchId);
  } catch (const SqliteError &) {
    // A failed lookup counts as not waiting, so the request still goes out and the server decides.
    return false;
  }
}

}  // namespace write_off_actions_detail

QString WriteOffActionError::typeName() const {
  switch (kind_) {
    case WriteOffActionErrorKind::offline: return QStringLiteral("WriteOffActionOffline");
    case WriteOffActionErrorKind::network: return QStringLiteral("WriteOffActionNetwork");
    case WriteOffActionErrorKind::rejected: break;
  }
  return QStringLiteral("WriteOffActionRejected");
}

QString WriteOffActionError::toString() const {
  return typeName() + QLatin1Char('(') + message_ + QLatin1Char(')');
}

WriteOffActionError mapWriteOffsErrorToAction(const WriteOffsError &error) {
  switch (error.kind()) {
    case WriteOffsErrorKind::validation:
      // A missing code becomes the empty text, so code() on a refusal holds a value even when the
      // server gave none.
      return WriteOffActionError(WriteOffActionErrorKind::rejected, error.message(), error.code().value_or(QString()));
    case WriteOffsErrorKind::unauthorized:
      return WriteOffActionError(WriteOffActionErrorKind::rejected, QStringLiteral("Not permitted"),
                                 QStringLiteral("unauthorized"));
    case WriteOffsErrorKind::server:
    // Both kinds end as network, for which code() answers nullopt; the caller has only the message
    // to go by.
    case WriteOffsErrorKind::network: break;
  }
  return WriteOffActionError(WriteOffActionErrorKind::network, error.message());
}

QCoro::Task<Result<WriteOffResult, WriteOffActionError>> WriteOffActionsController::submit(WriteOffRequest request,
                                                                                          IntentKey key) {
  const std::shared_ptr<WriteOffsClient> client = ref_.read(writeOffsClientProvider);
  if (!client) {
    co_return Err(WriteOffActionError(WriteOffActionErrorKind::offline, QStringLiteral("No connection to the worker")));
  }
  // Batch id and quantity are copied out because request is moved into the client call and both
  // are needed after it.
  const QString batchId = request.batchId;
  if (write_off_actions_detail::awaitsItsMaker(ref_, batchId)) {
    co_return Err(WriteOffActionError(WriteOffActionErrorKind::rejected, QStringLiteral("The batch's receipt is still queued"),
                                      QStringLiteral("batch_unsent")));
  }
  const qint64 qty = request.qty;
  // Taken before the wait, so that a live figure arriving during the request can be told from one
  // that was there before.
  const qint64 liveMark = liveBatchStockMark(batchId);
  const Result<WriteOffResult, WriteOffsError> answer = co_await client->createWriteOff(std::move(request), std::move(key));
  if (answer.isErr()) co_return Err(mapWriteOffsErrorToAction(answer.error()));
  // The provider may have been disposed during the wait, and then the local table is left alone.
  // The answer is Ok either way, since the server has taken the write-off.
  if (ref_.mounted()) write_off_actions_detail::mirrorDecrement(ref_, batchId, qty, liveMark);
  co_return Ok(answer.value());
}

const Provider<std::shared_ptr<WriteOffActionsController>> writeOffActionsControllerProvider{
    QStringLiteral("writeOffActionsControllerProvider"),
    [](Ref &ref) { return std::make_shared<WriteOffActionsController>(ref); }};

}  // namespace tavro
