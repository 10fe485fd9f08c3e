// One goods-receipt line as the receipt forms edit it, with its serialized units: what the new-receipt form
// writes into its outbox row and what the edit client reads back from a stored receipt.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct GoodsReceiptUnitInput {
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> color;
  std::optional<QString> storage;
  Json toJson() const;
  bool operator==(const GoodsReceiptUnitInput &) const = default;
};

struct GoodsReceiptLineInput {
  QString productId;
  QString productName;                 // shown only
  std::optional<QString> variantLabel;  // shown only
  std::optional<QString> poLineId;
  QString batchNo;          // a batch line only
  qint64 expiryDate = 0;    // a batch line only
  qint64 qtyReceived = 0;   // a serialized line: the number of units
  qint64 unitCostMinor = 0;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  QList<GoodsReceiptUnitInput> units;
  bool isSerialized() const { return !units.isEmpty(); }
  Json toJson() const;
  bool operator==(const GoodsReceiptLineInput &) const = default;
};

}  // namespace tavro
