// One editable line of an invoice-scan review: what the server read (kept in the carton pass's row value),
// the texts the user types on the line's card, and the money of the line worked out from them. Free goods
// are folded into the stock count and spread over the paid amount; the paisa that do not divide are named.
// All arithmetic is in whole paisa and pieces; products are taken in 128 bits and held at the qint64 range.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_rows.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

inline constexpr qint64 kScanRowMaxQty = 1'000'000;
inline constexpr qint64 kScanRowMaxMrpMinor = 1'000'000'000;
// The expiry sent for stock that carries none: 2100-01-01 00:00 UTC.
inline constexpr qint64 kScanNoExpirySeconds = 4'102'444'800;

struct InvoiceScanReviewRow {
  // Key, names, product, expiry, figures, pack facts and conversion, batch text.
  InvoiceScanGridRow grid;
  std::optional<double> matchConfidence;
  // The expiry was picked on this screen (a Dhaka calendar day) rather than read off the print (UTC).
  bool expiryPicked = false;
  QString qtyText;
  QString costText;
  QString vatText;
  QString discountText;
  QString mrpText;
  QString bonusText;
  bool bonusTyped = false;
};

struct ScanRowFold {
  qint64 bonusPieces = 0;
  qint64 goodsMinor = 0;
  qint64 paidMinor = 0;
  qint64 pieces = 0;
  qint64 roundingResidualMinor = 0;
  qint64 unitCostMinor = 0;
  bool operator==(const ScanRowFold &) const = default;
};

// The free quantity text as a positive whole number, else 0.
qint64 scanRowBonusQty(const InvoiceScanReviewRow &row);
ScanRowFold scanRowFold(const InvoiceScanReviewRow &row);
// None for a blank text or one the money validator refuses.
std::optional<qint64> scanRowVatMinor(const InvoiceScanReviewRow &row);
std::optional<qint64> scanRowDiscountMinor(const InvoiceScanReviewRow &row);
// Also none for 0 or above 10,000,000 taka.
std::optional<qint64> scanRowMrpMinor(const InvoiceScanReviewRow &row);
bool scanRowVatInvalid(const InvoiceScanReviewRow &row);
bool scanRowDiscountInvalid(const InvoiceScanReviewRow &row);
bool scanRowMrpInvalid(const InvoiceScanReviewRow &row);
// A discount above the line's goods plus its VAT (equal is allowed).
bool scanRowDiscountOverCeiling(const InvoiceScanReviewRow &row);
// So many free pieces that a paid piece costs less than a paisa.
bool scanRowBonusLeavesZeroCost(const InvoiceScanReviewRow &row);
// The pack question is open: the basis is a conflict or unstated and not yet answered.
bool scanRowPackUnresolved(const InvoiceScanReviewRow &row);
bool scanRowIsValidFor(const InvoiceScanReviewRow &row, bool requireBatch, bool requireExpiry);
// The expiry as epoch seconds for the confirm: a picked day's Dhaka midnight, a printed day's UTC
// midnight; without one 0 where stock carries expiry, else the far-future date.
qint64 scanRowExpirySeconds(const InvoiceScanReviewRow &row, bool hasExpiry);
QDateTime scanRowExpiryInstant(const InvoiceScanReviewRow &row);

// Taka with two decimals, or empty for 0.
QString scanCostText(qint64 minor);
ScanPackProduct scanPackProductOf(const InvoiceMatchCandidateDto &candidate);
// A row from one extracted line; a printed pack that agrees with the product arrives converted to pieces.
InvoiceScanReviewRow invoiceScanRowFromLine(const InvoiceExtractLineDto &line, const QString &key);
// A blank row for manual entry: quantity 1, no cost, no product.
InvoiceScanReviewRow blankInvoiceScanRow(const QString &key);

}  // namespace tavro
