/*
 * Turns the scanned lines and the bill's typed texts into one set of totals, then uses those
 * totals to decide whether the confirm may open and what it sends. The totals come first: the gate
 * and the body both take them ready-made and add up no money again. Nothing is stored between
 * calls, so a caller must work the totals out again after an edit before it asks for the gate or
 * the body.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_rules.h"

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <limits>

namespace tavro {

namespace {

// Text that fails validation counts as 0, the same as a valid text without an amount, so a
// half-typed field does not stop the totals.
qint64 reviewTypedMinor(const QString &text) {
  const PaisaValidationResult result = validateMoneyTaka(trimText(text));
  return result.isValid() ? result.paisa.value_or(0) : 0;
}

// A sum too large for qint64 stays at the maximum, because signed overflow is undefined and a
// wrapped total could turn negative.
qint64 reviewSaturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

}  // namespace

// With goods 10000, VAT 500 and discount 800, charged is 10500 and the lines total 9700. A
// discount of 12000 gives a lines total of 0 and sets discountExceedsTotal; a discount of exactly
// 10500 also gives 0 but leaves the flag off.
InvoiceScanTotals invoiceScanTotals(const QList<InvoiceScanReviewRow> &rows, const QString &headerVat, const QString &headerDiscount,
                                    const QString &statedAmount) {
  InvoiceScanTotals totals;
  for (const InvoiceScanReviewRow &row : rows) totals.goodsMinor = reviewSaturatingAdd(totals.goodsMinor, scanRowFold(row).goodsMinor);
  totals.vatMinor = reconciledHeaderChargeMinor(reviewTypedMinor(headerVat), rows, scanRowVatMinor);
  totals.discountMinor = reconciledHeaderChargeMinor(reviewTypedMinor(headerDiscount), rows, scanRowDiscountMinor);
  totals.lineVatTotalMinor = capturedLineTotalMinor(rows, scanRowVatMinor);
  totals.lineDiscountTotalMinor = capturedLineTotalMinor(rows, scanRowDiscountMinor);
  const qint64 charged = reviewSaturatingAdd(totals.goodsMinor, totals.vatMinor);
  totals.linesTotalMinor = std::max<qint64>(0, charged - totals.discountMinor);
  totals.statedMinor = reviewTypedMinor(statedAmount);
  totals.variance = scanVariance(totals.linesTotalMinor, totals.statedMinor);
  totals.discountExceedsTotal = totals.discountMinor > 0 && charged < totals.discountMinor;
  return totals;
}

// The order of the checks decides which reason is reported when several apply. A null row list
// counts as no rows, and a chosen branch that is not in the active list counts as no branch.
InvoiceScanGate invoiceScanGate(const InvoiceScanGateInputs &inputs) {
  if (inputs.busy) return InvoiceScanGate::busy;
  if (!inputs.supplierId || inputs.supplierId->isEmpty()) return InvoiceScanGate::noSupplier;
  if (!inputs.branchId || !inputs.activeBranchIds.contains(*inputs.branchId)) return InvoiceScanGate::noBranch;
  if (!inputs.rows || inputs.rows->isEmpty()) return InvoiceScanGate::noRows;
  for (const InvoiceScanReviewRow &row : *inputs.rows) {
    if (!scanRowIsValidFor(row, inputs.pharmacy, inputs.pharmacy)) return InvoiceScanGate::invalidRow;
  }
  if (inputs.totals.discountExceedsTotal) return InvoiceScanGate::discountExceedsTotal;
  if (inputs.totals.variance.flagged) {
    // The tick holds for one pair of amounts. If it was given at 9700 against 9800 and an edit
    // moves the lines to 9600, the pairs differ and the difference must be ticked again.
    const std::pair<qint64, qint64> now{inputs.totals.variance.computedMinor, inputs.totals.variance.printedMinor};
    if (!inputs.varianceAck || *inputs.varianceAck != now) return InvoiceScanGate::varianceUnchecked;
  }
  return InvoiceScanGate::open;
}

// Checks nothing itself: a line without a product goes out with an empty productId, so the gate
// has to be open before this is called.
InvoiceConfirmBody invoiceScanConfirmBody(const QList<InvoiceScanReviewRow> &rows, const QString &supplierId, const QString &branchId,
                                          const QString &invoiceNo, const InvoiceScanTotals &totals, bool amountTyped, bool hasExpiry) {
  InvoiceConfirmBody body;
  body.supplierId = supplierId;
  body.branchId = branchId;
  const QString number = trimText(invoiceNo);
  if (!number.isEmpty()) body.supplierInvoiceNo = number;
  const qint64 amount = amountTyped ? totals.statedMinor : 0;
  if (amount >= 1) body.invoiceAmountMinor = amount;
  if (totals.vatMinor >= 1) body.vatMinor = totals.vatMinor;
  if (totals.discountMinor >= 1) body.discountMinor = totals.discountMinor;
  for (const InvoiceScanReviewRow &row : rows) {
    // Pieces and unit cost are taken from one fold of the row, so the two belong together.
    const ScanRowFold fold = scanRowFold(row);
    InvoiceConfirmLine line;
    line.productId = row.grid.productId.value_or(QString());
    line.batchNo = trimText(row.grid.batchText);
    line.expiryDate = scanRowExpirySeconds(row, hasExpiry);
    line.qtyReceived = fold.pieces;
    line.unitCostMinor = fold.unitCostMinor;
    line.mrpMinor = scanRowMrpMinor(row);
    line.vatMinor = scanRowVatMinor(row);
    line.discountMinor = scanRowDiscountMinor(row);
    body.lines.append(line);
  }
  return body;
}

}  // namespace tavro
