/*
 * Runs one query over the stored batches with their products and turns each result row into a
 * DistributionBatchRow, deriving the weighed unit from the product's two selling columns.
 */
#include "tavrolinde_mobile/src/db/distribution_batches.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/units.h"

namespace tavro {

QList<DistributionBatchRow> eligibleDistributionBatches(SqliteDatabase &db, const QString &today) {
  // The LEFT JOIN keeps a batch whose product row is absent, with null product columns. SQLite
  // sorts nulls first in ascending order, so such batches lead the list and count towards the
  // limit. A batch with a null expiry date fails the comparison and is left out.
  const QList<SqlRow> rows = db.query(
      QStringLiteral("SELECT b.id AS batch_id, b.batch_no, b.stock_qty, p.name AS product_name, p.sold_by, p.weight_uom"
                     " FROM batches b LEFT JOIN products p ON p.id = b.product_id"
                     " WHERE b.stock_qty > 0 AND COALESCE(b.is_recalled, 0) = 0 AND COALESCE(b.is_sample, 0) = 0"
                     " AND b.expiry_date >= ?"
                     " ORDER BY p.name ASC, b.expiry_date ASC LIMIT ?"),
      today, qint64(kDistributionBatchLimit));
  QList<DistributionBatchRow> batches;
  batches.reserve(rows.size());
  for (const SqlRow &row : rows) {
    DistributionBatchRow batch;
    // Cells are read by position, so these indexes must follow the order of the SELECT list.
    batch.batchId = row.at(0).asText();
    batch.batchNo = row.at(1).asOptionalText().value_or(QString());
    batch.stockQty = row.at(2).asInt();
    batch.productName = row.at(3).asOptionalText();
    batch.weighedUnit = weighedUnitFor(row.at(4).asOptionalText(), row.at(5).asOptionalText());
    batches.append(std::move(batch));
  }
  return batches;
}

}  // namespace tavro
