// The sheet in which one line of a new batch receipt is entered: the product found by typing or scanning,
// then either a batch (number, quantity, cost, storage location, expiry, MRP, VAT and discount) or, for a
// product tracked per unit, the units themselves (one serial or IMEI per line) with their cost and charges.
// It writes nothing (but a learned barcode) and closes with one pending line, or nothing when cancelled.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

struct BatchReceivePendingLine {
  BatchReceiptLineInput input;
  QString productName;
  // Trimmed; a serialized line carries the product's own location here.
  QString storageLocation;
  // The product's location when it was picked, trimmed; empty when it had none.
  QString storedLocation;
  // The unit of a product received by weight, whose quantity is thousandths of it; none for pieces.
  std::optional<QString> weighedUnit;
  bool operator==(const BatchReceivePendingLine &) const = default;
};

// The distinct trimmed codes of a serials text, in order (exact comparison).
QStringList batchReceiveSerialLines(const QString &text);

// Opens the sheet as an adaptive draggable sheet (85 %, 50 %, 95 %); the line, or none.
QCoro::Task<std::optional<BatchReceivePendingLine>> showBatchReceiveLineSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
