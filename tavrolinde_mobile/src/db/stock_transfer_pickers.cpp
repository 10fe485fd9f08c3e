/*
 * Runs the two queries behind the pickers of a new transfer and builds the labels that name a
 * device. Each read applies its stock, recall, draft and expiry conditions in SQL, maps the rows
 * by column name and returns plain values, so nothing is written and no state is kept between
 * calls.
 */
#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/units.h"

#include <QStringList>

namespace tavro {

QString TransferableUnit::identityLabel() const {
  // Being present is not enough: an empty text is passed over too, so the label falls through to
  // the next identifier instead of coming out blank.
  if (imei && !imei->isEmpty()) return *imei;
  if (serialNo && !serialNo->isEmpty()) return *serialNo;
  return unitId;
}

QString TransferableUnit::detailLabel() const {
  QStringList parts;
  if (variantLabel && !variantLabel->isEmpty()) parts.append(*variantLabel);
  // replace() edits in place and this method is const, so it works on a copy. Variant "128GB" with
  // grade "like_new" gives "128GB · like new"; with neither present the result is empty.
  if (conditionGrade && !conditionGrade->isEmpty()) parts.append(QString(*conditionGrade).replace(QChar(u'_'), QChar(u' ')));
  return parts.join(QStringLiteral(" · "));
}

QList<TransferableUnit> readTransferableUnits(AppDatabase &database, const QString &branchId,
                                              const QSet<QString> &leaveOut, const QString &workspaceId) {
  // A unit without a product row, or with a null inventory mode, counts as 'pooled' and drops out
  // despite the LEFT JOIN.
  const QList<SqlRow> rows = database.connection().query(
      QStringLiteral("SELECT u.id AS unit_id, u.product_id, u.serial_no, u.imei, u.imei2, u.variant_label, u.condition_grade,"
                     " p.name AS product_name"
                     " FROM product_units u LEFT JOIN products p ON p.id = u.product_id"
                     " WHERE u.workspace_id = ? AND u.branch_id = ? AND u.status = 'in_stock'"
                     " AND COALESCE(u.is_draft, 0) = 0 AND COALESCE(p.inventory_mode, 'pooled') = 'serialized'"
                     " ORDER BY p.name ASC, u.imei ASC, u.serial_no ASC LIMIT %1")
          .arg(kTransferPickerLimit),
      workspaceId, branchId);
  QList<TransferableUnit> units;
  for (const SqlRow &row : rows) {
    TransferableUnit unit;
    unit.unitId = row["unit_id"].asText();
    // Runs after the SQL limit, so 200 rows with 3 left out give 197 units; no further row is
    // fetched.
    if (leaveOut.contains(unit.unitId)) continue;
    unit.productId = row["product_id"].asText();
    unit.productName = row["product_name"].asOptionalText().value_or(unit.productId);
    unit.serialNo = row["serial_no"].asOptionalText();
    unit.imei = row["imei"].asOptionalText();
    unit.imei2 = row["imei2"].asOptionalText();
    unit.variantLabel = row["variant_label"].asOptionalText();
    unit.conditionGrade = row["condition_grade"].asOptionalText();
    units.append(unit);
  }
  return units;
}

QList<TransferableBatch> readTransferableBatches(AppDatabase &database, const std::optional<QString> &sourceBranchId,
                                                 const QString &todayUtc) {
  const StockBranchScope scope = StockBranchScope::forBranchId(sourceBranchId);
  // The arguments follow the order of the placeholders: the date comes before the branch clause
  // appended to the SQL.
  QList<SqlValue> args{SqlValue(todayUtc)};
  args.append(scope.args());
  // Dates compare as text, which is calendar order for "YYYY-MM-DD". A null expiry fails the
  // comparison, so such a batch is not listed. The clause's branch_id gets the alias b to tie it
  // to batches in the join.
  const QList<SqlRow> rows = queryWithArgs(
      database.connection(),
      QStringLiteral("SELECT b.id AS batch_id, b.product_id, b.batch_no, b.expiry_date, b.stock_qty, p.name AS product_name,"
                     " p.sold_by, p.weight_uom FROM batches b LEFT JOIN products p ON p.id = b.product_id"
                     " WHERE b.stock_qty > 0 AND COALESCE(b.is_recalled, 0) = 0 AND COALESCE(b.is_sample, 0) = 0"
                     " AND b.expiry_date >= ?") +
          QString(scope.andClause()).replace(QStringLiteral("branch_id"), QStringLiteral("b.branch_id")) +
          QStringLiteral(" ORDER BY p.name ASC, b.expiry_date ASC LIMIT %1").arg(kTransferPickerLimit),
      args);
  QList<TransferableBatch> batches;
  for (const SqlRow &row : rows) {
    TransferableBatch batch;
    batch.batchId = row["batch_id"].asText();
    batch.productId = row["product_id"].asText();
    batch.productName = row["product_name"].asOptionalText();
    batch.batchNo = row["batch_no"].asOptionalText();
    batch.expiryDate = row["expiry_date"].asOptionalText();
    batch.stockQty = row["stock_qty"].asInt();
    batch.weighedUnit = weighedUnitFor(row["sold_by"].asOptionalText(), row["weight_uom"].asOptionalText());
    batches.append(batch);
  }
  return batches;
}

}  // namespace tavro
