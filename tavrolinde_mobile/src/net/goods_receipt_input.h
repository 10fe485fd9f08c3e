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
  std::optional<QString> imei{};
  std::optional<QString> color{};
  std::optional<QString> storage{};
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

// A finalize of a goods receipt, as its "grn.finalize" outbox row carries it, whichever path queues it (the
// receipt's own page, the quick receive that creates and finalizes at once).
struct GoodsReceiptFinalizeInput {
  QString grnId;
  QString managerPinHash;
  // The manager who gave the PIN, who is also the one finalizing; empty when none is known, and then
  // neither "manager_user_id" nor "finalized_by" is sent.
  QString actorId;
  QString finalizedAt;  // ISO-8601 UTC
  // Sent only when the user accepted the difference from the purchase order.
  bool acceptPoVariance = false;
  std::optional<QString> reviewedReceiptFingerprint;
  // "id", "manager_pin_hash", "manager_user_id", "finalized_at", "finalized_by", then
  // "accept_po_variance" and "reviewed_receipt_fingerprint", in that order.
  Json toJson() const;
};

}  // namespace tavro
