// What a new branch transfer may carry, read from the local database: batches with stock that may leave the
// source branch, and the serialized devices in stock there. Both are direct reads of at most 200 rows; a
// database failure is thrown to the caller.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavro {

class AppDatabase;

// One device that may be put on a transfer out of a branch.
struct TransferableUnit {
  QString unitId;
  QString productId;
  QString productName;  // the product id when the product has no name
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> imei2;  // a dual-SIM handset's second IMEI
  std::optional<QString> variantLabel;
  std::optional<QString> conditionGrade;

  // The IMEI, else the serial number, else the unit id (empty ones skipped).
  QString identityLabel() const;
  // The variant label and the grade (with "_" as spaces), the present ones joined by " · ".
  QString detailLabel() const;
  bool operator==(const TransferableUnit &) const = default;
};

// One batch the batch picker of a new transfer offers.
struct TransferableBatch {
  QString batchId;
  QString productId;
  std::optional<QString> productName;
  std::optional<QString> batchNo;
  std::optional<QString> expiryDate;  // "YYYY-MM-DD" as stored
  qint64 stockQty = 0;
  std::optional<QString> weighedUnit;  // as StockTransferItem's: thousandths of this unit
  bool operator==(const TransferableBatch &) const = default;
};

inline constexpr int kTransferPickerLimit = 200;

// In-stock, not held back, at `branchId` in `workspaceId`, of a serialized product; by product name, IMEI
// and serial; the first 200 of those, then the units in `leaveOut` dropped.
QList<TransferableUnit> readTransferableUnits(AppDatabase &database, const QString &branchId,
                                              const QSet<QString> &leaveOut, const QString &workspaceId);

// Batches with stock, neither recalled nor samples, expiring on or after `todayUtc` ("YYYY-MM-DD"), of the
// source branch and of no branch (every batch when the source is not a real branch), by product name and
// expiry, at most 200. A batch of another branch is never offered: sending it would debit that branch.
QList<TransferableBatch> readTransferableBatches(AppDatabase &database, const std::optional<QString> &sourceBranchId,
                                                 const QString &todayUtc);

}  // namespace tavro
