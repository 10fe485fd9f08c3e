/*
 * Compares a receipt's lines with the local batches table to tell whether one of them would join
 * an existing lot; the coroutine waits for the database and hands its connection to the plain
 * function.
 */
#include "tavrolinde_mobile/src/state/grn_existing_lots.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QSet>
#include <QStringList>

#include <exception>

namespace tavro {

namespace {

// The null character keeps the two parts apart: without it, product "a1" with batch "2" and
// product "a" with batch "12" would give the same key.
QString lotKey(const QString &productId, const QString &batchNo) { return productId + QChar(u'\0') + batchNo; }

}  // namespace

bool grnLinesHitLocalLots(SqliteDatabase &db, const QList<GoodsReceiptLineDto> &lines, const QString &branchId) {
  QStringList productIds;
  QStringList batchNos;
  QSet<QString> wanted;
  for (const GoodsReceiptLineDto &line : lines) {
    const QString batch = trimText(line.batchNo);
    if (batch.isEmpty()) continue;
    if (!productIds.contains(line.productId)) productIds.append(line.productId);
    if (!batchNos.contains(batch)) batchNos.append(batch);
    wanted.insert(lotKey(line.productId, batch));
  }
  // Also keeps the query from being built with empty IN lists.
  if (wanted.isEmpty()) return false;
  // Bound in the order of the question marks: products, batches, then the branch.
  QList<SqlValue> args;
  for (const QString &id : productIds) args.append(SqlValue(id));
  for (const QString &batch : batchNos) args.append(SqlValue(batch));
  args.append(SqlValue(branchId));
  // The two IN lists also match crossed pairs: for lines (P1, B1) and (P2, B2) a local (P1, B2) is
  // selected too, so each row is checked against wanted.
  const QString sql = QStringLiteral("SELECT product_id, batch_no FROM batches WHERE product_id IN (%1) AND batch_no IN (%2) "
                                     "AND branch_id IS ?")
                          .arg(sqlPlaceholders(productIds.size()), sqlPlaceholders(batchNos.size()));
  for (const SqlRow &row : queryWithArgs(db, sql, args)) {
    if (wanted.contains(lotKey(row.at(0).asText(), row.at(1).asText()))) return true;
  }
  return false;
}

QCoro::Task<bool> anyGrnLineOnExistingLot(ProviderContainer &container, QList<GoodsReceiptLineDto> lines, QString branchId) {
  try {
    const std::shared_ptr<AppDatabase> database = co_await readFuture(container, appDatabaseProvider);
    if (!database || !database->isOpen()) co_return false;
    co_return grnLinesHitLocalLots(database->connection(), lines, branchId);
  } catch (const std::exception &) {
    co_return false;
  } catch (...) {
    co_return false;
  }
}

}  // namespace tavro
