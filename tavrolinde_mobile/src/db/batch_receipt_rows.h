// A goods receipt as the device keeps it: its status, the lines typed for it (with the devices of a serialized
// line), its stored lines, the refusals of an edit, and the rules a typed line must keep.
#pragma once

#include "tavrolinde_mobile/src/pos/grn_unit_input.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace tavro {

enum class BatchReceiptStatus { draft, finalized, cancelled };
// "BatchReceiptStatus.draft" and so on.
QString toString(BatchReceiptStatus status);

struct BatchReceiptLineInput {
  QString productId;
  QString batchNo;  // empty for serialized lines
  qint64 qtyReceived = 0;
  QDateTime expiryDate;
  std::optional<qint64> costPriceMinor;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  std::optional<QString> notes;
  QList<GrnUnitInput> units;  // one per device of a serialized line

  bool isSerialized() const { return !units.isEmpty(); }
  // The "batch_receipt.create" line: the expiry as its Dhaka day key.
  Json toJson() const;
  // The "grn.create" line: the expiry as epoch seconds, or the units of a serialized line.
  Json toGrnLineJson() const;
  bool operator==(const BatchReceiptLineInput &) const = default;
};

struct BatchReceipt {
  QString localId;
  std::optional<QString> receiptNo;
  std::optional<QString> supplierId;
  std::optional<QString> poLocalId;
  BatchReceiptStatus status = BatchReceiptStatus::draft;
  std::optional<QString> createdBy;
  QDateTime createdAt;

  bool operator==(const BatchReceipt &) const = default;
};

struct BatchReceiptItem {
  QString productId;
  QString batchNo;
  qint64 qtyReceived = 0;
  QDateTime expiryDate;  // a stored day reads as midnight UTC of that day
  std::optional<qint64> costPriceMinor;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  std::optional<QString> notes;
  std::optional<QString> productName;

  bool operator==(const BatchReceiptItem &) const = default;
};

// `sending`: the draft's create row is being pushed right now; the edit can be made once the push is answered
// (when the server has not taken the receipt by then).
enum class BatchReceiptErrorKind { invalidLine, notFound, notEditable, missingPin, noLines, sending };

class BatchReceiptError {
 public:
  static BatchReceiptError invalidLine(QString message) {
    return BatchReceiptError(BatchReceiptErrorKind::invalidLine, std::move(message));
  }
  explicit BatchReceiptError(BatchReceiptErrorKind kind, QString message = {})
      : kind_(kind), message_(std::move(message)) {}

  BatchReceiptErrorKind kind() const { return kind_; }
  // The English text shown verbatim; set for an invalid line only.
  const QString &message() const { return message_; }
  // "BatchReceiptInvalidLine", "BatchReceiptNotFound", "BatchReceiptNotEditable", "BatchReceiptMissingPin",
  // "BatchReceiptNoLines", "BatchReceiptSending".
  QString typeName() const;
  bool operator==(const BatchReceiptError &) const = default;

 private:
  BatchReceiptErrorKind kind_;
  QString message_;
};

template <class T>
using BatchReceiptResult = Result<T, BatchReceiptError>;

// The first rule the line breaks, or none. Also used by the receive screens before saving.
std::optional<BatchReceiptError> validateBatchReceiptLine(const BatchReceiptLineInput &line);

}  // namespace tavro
