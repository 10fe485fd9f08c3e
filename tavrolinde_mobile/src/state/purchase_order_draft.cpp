/*
 * Turns an order form into something that can be saved, and an existing order back into a form.
 * The check parses the shipping text and sums the lines, and its result is then passed, together
 * with the same draft, to one of two converters: one builds the input for a new order, the other
 * the JSON body of an edit. Neither converter looks at the validity flag, so the caller has to run
 * the check and read the flag first.
 */
#include "tavrolinde_mobile/src/state/purchase_order_draft.h"

#include "tavrolinde_mobile/src/util/validators.h"

#include <limits>

namespace tavro {

std::optional<qint64> poSubtotalMinor(const QList<PurchaseOrderLineInput> &lines) {
  __int128 sum = 0;
  // The cast comes before the multiplication, so the product itself is 128 bits wide. Lines of 3
  // at 1250 and 2 at 400 give 3750 + 800 = 4550; an empty list gives 0.
  for (const PurchaseOrderLineInput &line : lines) sum += static_cast<__int128>(line.qtyOrdered) * line.unitCostMinor;
  // Only the final sum is held to the 64-bit range, so a running total may leave it and come back.
  if (sum > std::numeric_limits<qint64>::max() || sum < std::numeric_limits<qint64>::min()) return std::nullopt;
  return static_cast<qint64>(sum);
}

PurchaseOrderDraft PurchaseOrderDraft::ofOrder(const PurchaseOrderDetailDto &order) {
  PurchaseOrderDraft draft;
  draft.supplierId = order.summary.supplierId;
  draft.supplierName = order.summary.supplierName;
  draft.branchId = order.summary.branchId;
  draft.branchLabel = order.summary.branchId;
  draft.expectedDate = order.summary.expectedDate;
  draft.notes = order.notes.value_or(QString());
  for (const PurchaseOrderLineDto &source : order.lines) {
    PurchaseOrderLineInput line;
    line.productId = source.productId;
    line.productName = source.productName;
    line.variantLabel = source.variantLabel;
    line.qtyOrdered = source.qtyOrdered;
    line.unitCostMinor = source.unitCostMinor;
    // A rate below 1 stays unset, and the line's JSON then has no VAT key at all.
    if (source.vatRateBps >= 1) line.vatRateBps = source.vatRateBps;
    line.uom = source.uom;
    draft.lines.append(line);
  }
  return draft;
}

bool PurchaseOrderDraft::removeLine(int index) {
  // QList::removeAt needs an index inside the list, so a stale or negative one is turned away here
  // and the draft is unchanged.
  if (index < 0 || index >= lines.size()) return false;
  lines.removeAt(index);
  return true;
}

PurchaseOrderDraftCheck checkPurchaseOrderDraft(const PurchaseOrderDraft &draft, bool bengali) {
  PurchaseOrderDraftCheck check;
  if (const QString text = draft.shippingText.trimmed(); !text.isEmpty()) {
    MoneyTakaOptions options;
    options.isBn = bengali;
    const PaisaValidationResult read = validateMoneyTaka(text, options);
    if (read.paisa) {
      check.shippingMinor = *read.paisa;
    } else {
      // The error is set even when the validator gives no text, because its presence alone is what
      // makes the draft invalid below.
      check.shippingError = read.error.value_or(QString());
    }
  }
  check.subtotalMinor = poSubtotalMinor(draft.lines);
  // The subtotal is tested for presence, not for value: a sum of 0 passes, one that overflowed
  // does not.
  check.valid = !draft.supplierId.isEmpty() && !draft.branchId.isEmpty() && !draft.lines.isEmpty() &&
                !check.shippingError && check.subtotalMinor;
  return check;
}

PurchaseOrderFormInput purchaseOrderFormOf(const PurchaseOrderDraft &draft, const PurchaseOrderDraftCheck &check) {
  PurchaseOrderFormInput form;
  form.supplierId = draft.supplierId;
  form.branchId = draft.branchId;
  form.expectedDate = draft.expectedDate;
  const QString notes = draft.notes.trimmed();
  if (!notes.isEmpty()) form.notes = notes;
  form.shippingCostMinor = check.shippingMinor;
  form.lines = draft.lines;
  return form;
}

Json purchaseOrderEditBody(const PurchaseOrderDraft &draft, const PurchaseOrderDraftCheck &check) {
  Json body = Json::object();
  body["supplier_id"] = draft.supplierId.toStdString();
  body["branch_id"] = draft.branchId.toStdString();
  body["expected_date"] = draft.expectedDate ? Json(*draft.expectedDate) : Json(nullptr);
  const QString notes = draft.notes.trimmed();
  body["notes"] = notes.isEmpty() ? Json(nullptr) : Json(notes.toStdString());
  // The typed text decides whether the key is present, not the amount: a blank field leaves the
  // key out instead of sending 0.
  if (!draft.shippingText.trimmed().isEmpty()) body["shipping_cost_minor"] = check.shippingMinor;
  Json lines = Json::array();
  for (const PurchaseOrderLineInput &line : draft.lines) lines.push_back(line.toJson());
  body["lines"] = std::move(lines);
  return body;
}

}  // namespace tavro
