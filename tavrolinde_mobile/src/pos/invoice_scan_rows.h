// The lines of an invoice-scan review as the review and its views hold them: one row per scanned line with
// the product matched to it, its quantity and rate (after any pack conversion), and the batch and expiry
// read off the carton; the conversion applied to a row; and the line a refused confirm points at. Plain
// values: the review keeps the rows, the views get them again on every rebuild and hand changes back.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A row's quantity, rate and free quantity before its pack conversion, and the conversion itself.
struct AppliedPackConversion {
  qint64 qtyBefore = 0;
  qint64 rateBeforeMinor = 0;
  std::optional<qint64> freeQtyBefore;
  qint64 factor = 1;
  // The row's printed pack text, or the factor as text.
  QString printedPack;
  bool operator==(const AppliedPackConversion &) const = default;
};

struct InvoiceScanGridRow {
  QString rowKey;  // "row-<n>"
  QString extractedName;
  double confidence = 0;
  std::optional<QString> productId;
  std::optional<QString> productName;
  // A calendar date (UTC).
  std::optional<QDate> expiry;
  qint64 qty = 0;
  qint64 rateMinor = 0;
  std::optional<qint64> freeQty;
  std::optional<QString> packText;
  QList<InvoiceMatchCandidateDto> candidates;
  bool preselect = false;
  std::optional<double> lead;
  std::optional<ScanPackProduct> packFacts;
  std::optional<AppliedPackConversion> appliedConversion;
  // "The quantity and rate are per single unit" (or the conversion was taken).
  bool packConfirmed = false;
  // The expiry came from the invoice print or a stock record, not from the carton.
  bool expiryUnverified = false;
  std::optional<QString> printedExpiry;
  QString batchText;

  bool isMatched() const { return productId && !productId->isEmpty(); }
  ScanPackBasis packBasis() const { return scanPackBasis(packText, packFacts); }
  bool operator==(const InvoiceScanGridRow &) const = default;
};

// The quantity times the factor, the rate divided by it (rounded down), the conversion recorded and the
// confirmation set.
InvoiceScanGridRow applyScanPackFactor(InvoiceScanGridRow row, qint64 factor);
// Quantity, rate and free quantity as before the conversion; the confirmation cleared.
InvoiceScanGridRow undoScanPackConversion(InvoiceScanGridRow row);

// The line a refused confirm names, with the expiry the stock already records for its batch.
struct InvoiceScanLotHint {
  QString rowKey;
  std::optional<QDate> existingExpiry;
  bool operator==(const InvoiceScanLotHint &) const = default;
};

// From a validation refusal whose details carry "line_index" (an index into `rows`) and "batch_no" (a
// text); "existing_expiry_date" (epoch seconds) gives the expiry when above 0. None otherwise.
std::optional<InvoiceScanLotHint> invoiceScanLotHint(const InvoiceScanError &error, const QList<InvoiceScanGridRow> &rows);

// Whether a matched row still lacks its batch or a carton-checked expiry; rows without a product are not
// part of the pass (false).
bool cartonRowIncomplete(const InvoiceScanGridRow &row, bool expiryShown, bool expiryRequired);

}  // namespace tavro
