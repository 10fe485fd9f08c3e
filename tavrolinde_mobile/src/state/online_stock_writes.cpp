/*
 * Sends three kinds of stock write to the server and, once one is accepted, repeats its effect in
 * the local database. For the two that move batches, the moves and their marks are collected
 * before the request and applied after the answer; a refused request leaves the mirror untouched.
 * The local work after an answer runs through onMirror(), which catches and reports exceptions, so
 * a failing mirror does not turn an accepted write into an error for the caller.
 */
#include "tavrolinde_mobile/src/state/online_stock_writes.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QList>
#include <QSet>

namespace tavro {

namespace online_stock_writes_detail {

// One batch an answered write moves, with the mark of its live figure taken before the write was sent.
struct AnsweredBatchMove {
  QString batchId;
  // Negative when goods leave the batch, positive when they join it.
  qint64 delta = 0;
  qint64 markBefore = 0;
};

// Runs `write` on the open database of the active workspace, if there is one. The server holds the write
// already: a failure here is reported and the next pull brings the device in line.
template <class Write>
void onMirror(ProviderContainer &container, const char *context, Write write) {
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
    const std::optional<QString> workspace = activeWorkspaceSlug(container.read(activeWorkspaceProvider));
    // No open database or no active workspace is not a failure: the write is skipped without a
    // report.
    if (!database || !workspace) return;
    write(database->connection(), *workspace, isoUtcNow(*container.read(clockProvider)));
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QString::fromLatin1(context));
  }
}

void applyMoves(SqliteDatabase &db, const QList<AnsweredBatchMove> &moves, const QString &now) {
  // One transaction for the whole list, so a failure part-way does not leave some batches moved
  // and others not.
  db.transaction([&] {
    for (const AnsweredBatchMove &move : moves) {
      // An empty id names no batch and a delta of 0 moves nothing, so neither reaches the
      // database.
      if (move.batchId.isEmpty() || move.delta == 0) continue;
      applyAnsweredStockWrite(db, move.batchId, move.delta, move.markBefore, now);
    }
  });
}

// The device's batch of the same product and number as `sourceBatchId` at `branchId`; none when it holds
// no such batch.
std::optional<QString> sameLotAt(SqliteDatabase &db, const QString &sourceBatchId, const QString &branchId) {
  // `s` is the source batch and `d` its counterpart at the other branch; the branch is bound first
  // because its placeholder stands in the join. LIKE gives 0 or 1, so ids that do not begin with
  // "brl" sort first and the id settles ties: of "brl1" and "x9", "x9" is taken. `d.id <> s.id`
  // keeps a batch from matching itself when the branch is its own.
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT d.id FROM batches s JOIN batches d ON d.product_id = s.product_id AND d.batch_no = s.batch_no "
                     "AND d.branch_id = ? WHERE s.id = ? AND d.id <> s.id ORDER BY d.id LIKE 'brl%', d.id LIMIT 1"),
      branchId, sourceBatchId);
  if (!row) return std::nullopt;
  return row->at(0).asText();
}

}  // namespace online_stock_writes_detail

namespace oswd = online_stock_writes_detail;

QCoro::Task<Result<void, AuthApiError>> finalizeDistributionOrder(ProviderContainer &container, DistributionOrder order,
                                                                  QString managerPinHash) {
  const std::shared_ptr<DistributionClient> client = container.read(distributionClientProvider);
  if (!client) co_return Err(AuthApiError::network(QStringLiteral("No connection to the worker")));
  QList<oswd::AnsweredBatchMove> moves;
  // Runs before the request because the marks must be older than it. If the lookup fails, the
  // error is reported, the moves gathered so far are kept and the order is still sent.
  oswd::onMirror(container, "inventory.distribution_mirror", [&](SqliteDatabase &db, const QString &, const QString &) {
    for (const DistributionLineInput &line : order.lines) {
      // A line of 4 gives -4 here and, when a matching batch is found, +4 for that one below.
      moves.append({line.batchId, -line.qty, liveBatchStockMark(line.batchId)});
      if (const std::optional<QString> arriving = oswd::sameLotAt(db, line.batchId, line.toBranchId)) {
        moves.append({*arriving, line.qty, liveBatchStockMark(*arriving)});
      }
    }
  });
  Result<void, AuthApiError> answer = co_await client->finalize(order.id, std::move(managerPinHash));
  if (answer.isErr()) co_return answer;
  oswd::onMirror(container, "inventory.distribution_mirror",
                 [&](SqliteDatabase &db, const QString &, const QString &now) { oswd::applyMoves(db, moves, now); });
  co_return answer;
}

QCoro::Task<SupplierReturnsResult<SupplierReturnFinalizeResult>> finalizeSupplierReturn(
    ProviderContainer &container, SupplierReturnDetailDto detail, QString managerPinHash, QString managerUserId) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) {
    co_return Err(SupplierReturnsError(SupplierReturnsErrorKind::transient, QStringLiteral("No connection to the worker")));
  }
  QList<oswd::AnsweredBatchMove> moves;
  for (const SupplierReturnLineDto &line : detail.lines) {
    // Unit lines wait for the answer, since only then is it known which units the server skipped.
    if (line.isUnitLine() || !line.batchId || line.batchId->isEmpty()) continue;
    moves.append({*line.batchId, -line.qty, liveBatchStockMark(*line.batchId)});
  }
  SupplierReturnsResult<SupplierReturnFinalizeResult> answer =
      co_await client->finalize(detail.summary.id, std::move(managerPinHash), std::move(managerUserId));
  if (answer.isErr()) co_return answer;
  const QSet<QString> skipped(answer.value().skippedUnitIds.cbegin(), answer.value().skippedUnitIds.cend());
  oswd::onMirror(container, "purchasing.supplier_return_mirror",
                 [&](SqliteDatabase &db, const QString &workspace, const QString &now) {
                   // The batch moves commit in their own transaction first; a unit update that
                   // throws below does not undo them.
                   oswd::applyMoves(db, moves, now);
                   for (const SupplierReturnLineDto &line : detail.lines) {
                     // With unit lines u1 and u2 and u2 among the skipped, only u1 is set to
                     // "returned".
                     if (!line.isUnitLine() || skipped.contains(*line.unitId)) continue;
                     applyAnsweredUnitStatus(db, *line.unitId, QStringLiteral("returned"), workspace, now);
                   }
                 });
  co_return answer;
}

QCoro::Task<ProductsResult<QString>> removeUnitFromStock(ProviderContainer &container, QString unitId,
                                                         QString managerPinHash, QString managerUserId,
                                                         std::optional<QString> reason) {
  const std::shared_ptr<ProductsClient> products = container.read(productsClientProvider);
  if (!products) co_return Err(ProductsError::missingWorkspace());
  // `unitId` is passed without a move, unlike the other arguments, because the mirror write below
  // still needs it.
  ProductsResult<QString> answer =
      co_await products->deleteUnit(unitId, std::move(managerPinHash), std::move(managerUserId), std::move(reason));
  if (answer.isErr()) co_return answer;
  // No mark is taken before the request here: a status is set outright, not added to a figure.
  oswd::onMirror(container, "inventory.unit_remove_mirror", [&](SqliteDatabase &db, const QString &workspace, const QString &now) {
    applyAnsweredUnitStatus(db, unitId, QStringLiteral("written_off"), workspace, now);
  });
  co_return answer;
}

}  // namespace tavro
