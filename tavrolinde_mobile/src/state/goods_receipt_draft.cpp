/*
 * Fills a receipt draft from an order or a stored receipt, computes its figures and turns it into
 * what is saved. Amounts stay typed text in the draft until the check parses them and hands the
 * numbers to the figures. VAT and discount each come either from the lines or from the bill, never
 * from a mix, and the check and the saved form follow that same choice. The form is built from the
 * figures of a check, so both must belong to the same state of the draft.
 */
#include "tavrolinde_mobile/src/state/goods_receipt_draft.h"

#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/utils/int_math.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tavro {

namespace {

// Adds without wrapping. Two numbers overflow only when they have the same sign, so the sign of b
// alone tells which limit to stop at.
qint64 receiptSaturatingAdd(qint64 a, qint64 b) {
  qint64 sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? (b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min()) : sum;
}

// Quantity times unit cost; the division by 1 is there to use mulDiv's overflow handling. A
// product with no result counts as the largest value, so it cannot pass for a small total.
qint64 receiptLineGoods(const GoodsReceiptLineInput &line) {
  return mulDiv(line.qtyReceived, line.unitCostMinor, 1, RoundingMode::truncate).value_or(std::numeric_limits<qint64>::max());
}

// A typed amount: its paisa (0 for blank or refused) and the validator's text for a refused one.
std::pair<qint64, std::optional<QString>> receiptTypedAmount(const QString &typed, bool bengali) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return {0, std::nullopt};
  MoneyTakaOptions options;
  options.isBn = bengali;
  const PaisaValidationResult read = validateMoneyTaka(text, options);
  return {read.paisa.value_or(0), read.error};
}

}  // namespace

bool poHasRemainingLines(const PurchaseOrderDetailDto &order) {
  return std::any_of(order.lines.begin(), order.lines.end(),
                     [](const PurchaseOrderLineDto &line) { return line.qtyOrdered - line.qtyReceived > 0; });
}

QList<GoodsReceiptLineInput> buildGrnLinesFromPo(const PurchaseOrderDetailDto &order, bool hasExpiry) {
  QList<GoodsReceiptLineInput> lines;
  for (const PurchaseOrderLineDto &source : order.lines) {
    const qint64 remaining = source.qtyOrdered - source.qtyReceived;
    // Lines received in full or beyond are skipped: 10 ordered and 12 received leaves -2.
    if (remaining <= 0) continue;
    GoodsReceiptLineInput line;
    line.productId = source.productId;
    line.productName = source.productName;
    line.variantLabel = source.variantLabel;
    line.poLineId = source.id;
    line.expiryDate = hasExpiry ? 0 : kNoExpirySentinelSeconds;
    line.qtyReceived = remaining;
    line.unitCostMinor = source.unitCostMinor;
    // VAT is shared out by quantity: with 3 ordered, 1 received and 100 VAT on the line, the
    // remaining 2 carry 200 / 3, rounded to 67. Without VAT on the order line the field stays
    // unset rather than 0, which makes the figures fall back to the bill's VAT.
    if (source.vatMinor >= 1 && source.qtyOrdered >= 1) {
      line.vatMinor = mulDiv(remaining, source.vatMinor, source.qtyOrdered, RoundingMode::halfAwayFromZero);
    }
    lines.append(line);
  }
  return lines;
}

bool grnLineIncomplete(const GoodsReceiptLineInput &line, bool hasExpiry) {
  // Serialized lines are complete without a batch or expiry, even where the shop keeps expiry
  // dates.
  if (!hasExpiry || line.isSerialized()) return false;
  return line.batchNo.trimmed().isEmpty() || line.expiryDate <= 0;
}

GrnFormFigures grnFormFigures(const QList<GoodsReceiptLineInput> &lines, qint64 shippingMinor, qint64 billVatMinor,
                              qint64 billDiscountMinor) {
  GrnFormFigures figures;
  figures.shippingMinor = shippingMinor;
  figures.billVatMinor = billVatMinor;
  figures.billDiscountMinor = billDiscountMinor;
  // False from the start for an empty list, so that a sum over no lines cannot replace the bill's
  // amount with 0.
  bool allVat = !lines.isEmpty();
  bool allDiscount = !lines.isEmpty();
  qint64 vat = 0;
  qint64 discount = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const GoodsReceiptLineInput &line = lines[i];
    const qint64 goods = receiptLineGoods(line);
    figures.goodsMinor = receiptSaturatingAdd(figures.goodsMinor, goods);
    // An unset VAT on one line discards the sum of all: lines with 300 and none under a bill VAT
    // of 500 give 500, not 300 or 800. A VAT of 0 does count as set.
    if (line.vatMinor) vat = receiptSaturatingAdd(vat, *line.vatMinor); else allVat = false;
    if (line.discountMinor) discount = receiptSaturatingAdd(discount, *line.discountMinor); else allDiscount = false;
    // A line's discount may reach its goods plus its VAT: 2 pieces at 500 with 150 VAT allow 1150,
    // and 1151 is over. Negative goods or VAT count as 0 here.
    const qint64 ceiling =
        receiptSaturatingAdd(goods >= 1 ? goods : 0, line.vatMinor && *line.vatMinor >= 1 ? *line.vatMinor : 0);
    // The first line over its ceiling is kept, and later ones do not replace it.
    if (!figures.lineDiscountOverCeilingIndex && line.discountMinor && *line.discountMinor > 0 && *line.discountMinor > ceiling) {
      figures.lineDiscountOverCeilingIndex = i;
    }
  }
  if (allVat) figures.lineVatTotalMinor = vat;
  if (allDiscount) figures.lineDiscountTotalMinor = discount;
  figures.vatMinor = figures.lineVatTotalMinor.value_or(billVatMinor);
  figures.discountMinor = figures.lineDiscountTotalMinor.value_or(billDiscountMinor);
  const qint64 charged = receiptSaturatingAdd(receiptSaturatingAdd(figures.goodsMinor, shippingMinor), figures.vatMinor);
  // Can go below zero: 1000 charged with a discount of 1200 gives -200 here and sets
  // discountExceedsTotal, which keeps the draft from being valid.
  figures.grandTotalMinor = charged - figures.discountMinor;
  figures.discountExceedsTotal = figures.discountMinor > 0 && charged < figures.discountMinor;
  return figures;
}

void GoodsReceiptDraft::takeOrder(const PurchaseOrderDetailDto &order, const QString &requestedId,
                                  const std::optional<QString> &foundBranchName, bool hasExpiry) {
  // The id the order was asked for stands in when the answer carries none, so the draft stays tied
  // to its order.
  poId = order.summary.id.isEmpty() ? requestedId : order.summary.id;
  poNo = order.summary.poNo;
  supplierId = order.summary.supplierId;
  supplierName = order.summary.supplierName.trimmed().isEmpty() ? order.summary.supplierId : order.summary.supplierName;
  // An order without a branch leaves the branch already in the draft.
  if (!order.summary.branchId.isEmpty()) {
    branchId = order.summary.branchId;
    branchName = foundBranchName.value_or(order.summary.branchId);
  }
  lines = buildGrnLinesFromPo(order, hasExpiry);
}

void GoodsReceiptDraft::takeEditModel(const GrnEditModel &model, const std::optional<QString> &foundBranchName) {
  supplierId = model.supplierId;
  supplierName = model.supplierName;
  poId = model.poId;
  branchId = model.branchId;
  branchName = foundBranchName.value_or(model.branchId);
  notes = model.notes.value_or(QString());
  invoiceNo = model.supplierInvoiceNo.value_or(QString());
  lines = model.lines;
}

bool GoodsReceiptDraft::replaceLine(int index, const GoodsReceiptLineInput &opened, const GoodsReceiptLineInput &line) {
  // The index alone does not identify a line, since a removal shifts those after it; the whole
  // content is compared, and a mismatch changes nothing.
  if (index < 0 || index >= lines.size() || lines[index] != opened) return false;
  lines[index] = line;
  return true;
}

bool GoodsReceiptDraft::removeLine(int index) {
  if (index < 0 || index >= lines.size()) return false;
  lines.removeAt(index);
  return true;
}

// The branch is not looked at, so a draft with just a branch set is still pristine; fields holding
// only spaces count as blank.
bool GoodsReceiptDraft::isPristine() const {
  return lines.isEmpty() && !poId && !supplierId && invoiceNo.trimmed().isEmpty() && billVatText.trimmed().isEmpty() &&
         billDiscountText.trimmed().isEmpty() && shippingText.trimmed().isEmpty() && notes.trimmed().isEmpty();
}

GoodsReceiptDraftCheck checkGoodsReceiptDraft(const GoodsReceiptDraft &draft, bool hasExpiry, bool bengali) {
  const auto [shipping, shippingError] = receiptTypedAmount(draft.shippingText, bengali);
  const auto [billVat, billVatError] = receiptTypedAmount(draft.billVatText, bengali);
  const auto [billDiscount, billDiscountError] = receiptTypedAmount(draft.billDiscountText, bengali);
  GoodsReceiptDraftCheck check;
  check.figures = grnFormFigures(draft.lines, shipping, billVatError ? 0 : billVat, billDiscountError ? 0 : billDiscount);
  check.shippingError = shippingError;
  // A bill figure the lines replace is not used, so its text cannot hold the save back.
  if (billVatError && !check.figures.lineVatTotalMinor) check.billError = billVatError;
  // One billError serves both fields, and the VAT's text wins when both are refused.
  if (!check.billError && billDiscountError && !check.figures.lineDiscountTotalMinor) check.billError = billDiscountError;
  const bool complete = std::none_of(draft.lines.begin(), draft.lines.end(), [hasExpiry](const GoodsReceiptLineInput &line) {
    return grnLineIncomplete(line, hasExpiry);
  });
  // A line discount over its ceiling blocks the save even when the bill's discount is the one
  // used, because the index is set apart from that choice.
  check.valid = draft.supplierId && !draft.supplierId->isEmpty() && !draft.branchId.isEmpty() && !draft.lines.isEmpty() &&
                !check.figures.discountExceedsTotal && !check.figures.lineDiscountOverCeilingIndex && !check.shippingError &&
                !check.billError && complete;
  return check;
}

// Copies the figures without checking them again; whether the draft may be saved is for the caller
// to learn from the check first.
GoodsReceiptFormInput goodsReceiptFormOf(const GoodsReceiptDraft &draft, const GrnFormFigures &figures) {
  GoodsReceiptFormInput form;
  form.supplierId = draft.supplierId.value_or(QString());
  form.branchId = draft.branchId;
  form.poId = draft.poId;
  form.notes = draft.notes.trimmed();
  form.shippingCostMinor = figures.shippingMinor;
  form.supplierInvoiceNo = draft.invoiceNo.trimmed();
  // A total from the lines is passed on even when it is 0, while the bill's amount must be at
  // least 1; a blank bill field thus leaves the VAT unset. The discount below follows the same
  // rule.
  if (figures.lineVatTotalMinor) {
    form.vatMinor = figures.lineVatTotalMinor;
  } else if (figures.billVatMinor >= 1) {
    form.vatMinor = figures.billVatMinor;
  }
  if (figures.lineDiscountTotalMinor) {
    form.discountMinor = figures.lineDiscountTotalMinor;
  } else if (figures.billDiscountMinor >= 1) {
    form.discountMinor = figures.billDiscountMinor;
  }
  form.lines = draft.lines;
  return form;
}

Json goodsReceiptEditBody(const GoodsReceiptFormInput &form) {
  Json body = form.toJson();
  // Shipping is cleared with 0, the other figures with null. Keys the form did write are left as
  // they are.
  if (!body.contains("shipping_cost_minor")) body["shipping_cost_minor"] = 0;
  for (const char *key : {"supplier_invoice_no", "vat_minor", "discount_minor", "notes"}) {
    if (!body.contains(key)) body[key] = nullptr;
  }
  return body;
}

}  // namespace tavro
