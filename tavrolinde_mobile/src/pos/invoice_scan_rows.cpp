/*
 * Changes and judges review rows passed by value or const reference: a pack conversion records the
 * old figures in the row itself, and undo puts them back from there. The other two functions find
 * the row a refused confirm points at and tell whether a row still needs data from its carton.
 */
#include "tavrolinde_mobile/src/pos/invoice_scan_rows.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QTimeZone>

namespace tavro {

InvoiceScanGridRow applyScanPackFactor(InvoiceScanGridRow row, qint64 factor) {
  if (factor < 1) return row;
  AppliedPackConversion conversion;
  conversion.qtyBefore = row.qty;
  conversion.rateBeforeMinor = row.rateMinor;
  conversion.freeQtyBefore = row.freeQty;
  conversion.factor = factor;
  const QString printed = row.packText ? trimText(*row.packText) : QString();
  conversion.printedPack = printed.isEmpty() ? QString::number(factor) : printed;
  row.qty = row.qty * factor;
  // Rounded down, so 1005 over 10 gives 100 and multiplying back would lose 5; undo therefore uses
  // the recorded rate.
  row.rateMinor = row.rateMinor / factor;
  row.appliedConversion = conversion;
  row.packConfirmed = true;
  return row;
}

InvoiceScanGridRow undoScanPackConversion(InvoiceScanGridRow row) {
  if (!row.appliedConversion) return row;
  row.qty = row.appliedConversion->qtyBefore;
  row.rateMinor = row.appliedConversion->rateBeforeMinor;
  row.freeQty = row.appliedConversion->freeQtyBefore;
  row.appliedConversion.reset();
  row.packConfirmed = false;
  return row;
}

std::optional<InvoiceScanLotHint> invoiceScanLotHint(const InvoiceScanError &error, const QList<InvoiceScanGridRow> &rows) {
  if (error.kind() != InvoiceScanErrorKind::validation || !error.details() || !error.details()->is_object()) return std::nullopt;
  const Json &details = *error.details();
  const std::optional<qint64> index = readInt(details, "line_index");
  // The index counts from 0, so rows must be in the order the confirm was sent in. The batch
  // number is only tested for presence.
  if (!index || *index < 0 || *index >= rows.size() || !readString(details, "batch_no")) return std::nullopt;
  InvoiceScanLotHint hint;
  hint.rowKey = rows[qsizetype(*index)].rowKey;
  if (const std::optional<qint64> seconds = readWholeNumber(details, "existing_expiry_date"); seconds && *seconds > 0) {
    // Taken in UTC so that the device's time zone cannot shift the day.
    hint.existingExpiry = QDateTime::fromSecsSinceEpoch(*seconds, QTimeZone::utc()).date();
  }
  return hint;
}

bool cartonRowIncomplete(const InvoiceScanGridRow &row, bool expiryShown, bool expiryRequired) {
  if (!row.isMatched()) return false;
  if (trimText(row.batchText).isEmpty()) return true;
  if (!expiryShown) return false;
  if (expiryRequired && !row.expiry) return true;
  // An unverified date keeps the row incomplete even where an expiry is not required.
  return row.expiryUnverified;
}

}  // namespace tavro
