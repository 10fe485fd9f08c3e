// The local batches a distribution order may send: in stock, not recalled, not samples and not expired by
// `today` ("YYYY-MM-DD", compared as text with the stored expiry date), ordered by product name and expiry,
// at most 200. The product's name is null when the batch's product is not on the device.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class SqliteDatabase;

struct DistributionBatchRow {
  QString batchId;
  QString batchNo;  // empty when the batch has none
  qint64 stockQty = 0;
  std::optional<QString> productName;
  // "kg", "g", "L" or "ml" for a product sold by weight or volume, whose stock is thousandths of the
  // kilogram or litre; none for one counted in whole units.
  std::optional<QString> weighedUnit;
  bool operator==(const DistributionBatchRow &) const = default;
};

inline constexpr int kDistributionBatchLimit = 200;

QList<DistributionBatchRow> eligibleDistributionBatches(SqliteDatabase &db, const QString &today);

}  // namespace tavro
