// The stock receipt and purchase order drafts without their forms: what checking a draft allows or refuses,
// what an order or a stored draft does to it, and the form and edit body that saving it gives.
#include "tavrolinde_mobile/src/state/goods_receipt_draft.h"
#include "tavrolinde_mobile/src/state/purchase_order_draft.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tavro {
namespace {

// VAT and discount left out are not the same as zero. A line with std::nullopt has no figure of
// its own and lets the bill's count; a line with 0 does have one.
GoodsReceiptLineInput receiptLine(qint64 qty, qint64 cost, std::optional<qint64> vat = std::nullopt,
                                  std::optional<qint64> discount = std::nullopt) {
  GoodsReceiptLineInput line;
  line.productId = QStringLiteral("p1");
  line.productName = QStringLiteral("Napa 500");
  line.batchNo = QStringLiteral("B1");
  line.expiryDate = 1'900'000'000;
  line.qtyReceived = qty;
  line.unitCostMinor = cost;
  line.vatMinor = vat;
  line.discountMinor = discount;
  return line;
}

// Supplier, branch and one line of 10 × 100.00 taka: a receipt that may be saved.
GoodsReceiptDraft readyReceipt() {
  GoodsReceiptDraft draft;
  draft.supplierId = QStringLiteral("sup_1");
  draft.supplierName = QStringLiteral("Square");
  draft.branchId = QStringLiteral("brn_1");
  draft.branchName = QStringLiteral("Dhanmondi");
  // Amounts are in hundredths of a taka: 10 × 10,000 = 100,000 is 1,000.00.
  draft.lines = {receiptLine(10, 10'000)};
  return draft;
}

TEST(GrnDraft, CheckingAllowsOnlyAWholeReceiptWithinItsCeilings) {
  struct Case {
    const char *what;
    std::function<void(GoodsReceiptDraft &)> change;
    // Passed to the check as whether the shop keeps expiry dates, which makes batch and expiry
    // required on lines without units.
    bool hasExpiry;
    bool valid;
    bool shippingError;
    // Set for an amount that cannot be read. A discount above its ceiling makes the draft invalid
    // without setting this.
    bool billError;
  };
  // The ceilings are inclusive. The bill's is 100,000 + 5,000 + 2,000 = 107,000, so "1070" passes
  // and "1070.01" does not. The line's is 100,000 + 500 = 100,500. Unreadable bill VAT is no
  // obstacle once every line has its own, even a VAT of 0.
  const Case cases[] = {
      {"ready", [](GoodsReceiptDraft &) {}, false, true, false, false},
      {"no supplier", [](GoodsReceiptDraft &d) { d.supplierId.reset(); }, false, false, false, false},
      {"an empty supplier id", [](GoodsReceiptDraft &d) { d.supplierId = QString(); }, false, false, false, false},
      {"no branch", [](GoodsReceiptDraft &d) { d.branchId.clear(); }, false, false, false, false},
      {"no lines", [](GoodsReceiptDraft &d) { d.lines.clear(); }, false, false, false, false},
      // Goods 1,000.00 + shipping 50.00 + VAT 20.00 = 1,070.00.
      {"bill discount equal to the total",
       [](GoodsReceiptDraft &d) { d.shippingText = "50"; d.billVatText = "20"; d.billDiscountText = "1070"; }, false,
       true, false, false},
      {"bill discount a paisa over the total",
       [](GoodsReceiptDraft &d) { d.shippingText = "50"; d.billVatText = "20"; d.billDiscountText = "1070.01"; }, false,
       false, false, false},
      {"line discount equal to its goods and VAT", [](GoodsReceiptDraft &d) { d.lines = {receiptLine(10, 10'000, 500, 100'500)}; },
       false, true, false, false},
      {"line discount a paisa over", [](GoodsReceiptDraft &d) { d.lines = {receiptLine(10, 10'000, 500, 100'501)}; }, false,
       false, false, false},
      {"bill VAT with three decimals", [](GoodsReceiptDraft &d) { d.billVatText = "1.005"; }, false, false, false, true},
      {"bill discount with a sign", [](GoodsReceiptDraft &d) { d.billDiscountText = "-5"; }, false, false, false, true},
      {"a refused bill VAT the lines replace", [](GoodsReceiptDraft &d) { d.lines = {receiptLine(10, 10'000, 0)}; d.billVatText = "x"; },
       false, true, false, false},
      {"a refused shipping", [](GoodsReceiptDraft &d) { d.shippingText = "2 00"; }, false, false, true, false},
      {"blank amounts", [](GoodsReceiptDraft &d) { d.shippingText = "  "; d.billVatText = " "; }, false, true, false, false},
      {"a batch line without its batch where expiry is kept", [](GoodsReceiptDraft &d) { d.lines[0].batchNo = " "; }, true,
       false, false, false},
      {"a batch line without its expiry where expiry is kept", [](GoodsReceiptDraft &d) { d.lines[0].expiryDate = 0; }, true,
       false, false, false},
      {"no batch where the shop keeps no expiry", [](GoodsReceiptDraft &d) { d.lines[0].batchNo.clear(); }, false, true, false,
       false},
      {"a serialized line needs no batch",
       [](GoodsReceiptDraft &d) {
         d.lines[0].batchNo.clear();
         d.lines[0].expiryDate = 0;
         // One unit with a serial makes the line serialized, which lifts the batch and expiry rule
         // although expiry is kept.
         d.lines[0].units = {GoodsReceiptUnitInput{QStringLiteral("SN1")}};
       },
       true, true, false, false},
  };
  for (const Case &c : cases) {
    // Every case changes a fresh draft, so no change carries over to the next.
    GoodsReceiptDraft draft = readyReceipt();
    c.change(draft);
    const GoodsReceiptDraftCheck check = checkGoodsReceiptDraft(draft, c.hasExpiry, false);
    EXPECT_EQ(check.valid, c.valid) << c.what;
    EXPECT_EQ(check.shippingError.has_value(), c.shippingError) << c.what;
    EXPECT_EQ(check.billError.has_value(), c.billError) << c.what;
  }
}

TEST(GrnDraft, RefusedAmountsCountZeroAndTheLinesFiguresReplaceTheBillsOnlyWhenEveryLineHasOne) {
  GoodsReceiptDraft draft = readyReceipt();
  // Goods come to 10 × 10,000 + 2 × 2,500 = 105,000. Each line has a discount, so 0 + 300 replaces
  // the bill's 7.00. The second line has no VAT, so the first line's 500 is set aside and the
  // bill's 12.50 counts.
  draft.lines = {receiptLine(10, 10'000, 500, 0), receiptLine(2, 2'500, std::nullopt, 300)};
  draft.shippingText = QStringLiteral("1.005");
  draft.billVatText = QStringLiteral("12.50");
  draft.billDiscountText = QStringLiteral("7");
  const GoodsReceiptDraftCheck check = checkGoodsReceiptDraft(draft, false, true);
  EXPECT_EQ(check.figures.goodsMinor, 105'000);
  EXPECT_EQ(check.figures.shippingMinor, 0) << "a refused shipping counts nothing";
  EXPECT_TRUE(check.shippingError);
  EXPECT_EQ(check.figures.lineVatTotalMinor, std::nullopt) << "the second line has no VAT of its own";
  EXPECT_EQ(check.figures.vatMinor, 1'250);
  EXPECT_EQ(check.figures.lineDiscountTotalMinor, std::optional<qint64>(300));
  EXPECT_EQ(check.figures.discountMinor, 300);
  // 105,950: the refused shipping adds nothing, though the draft still carries its error.
  EXPECT_EQ(check.figures.grandTotalMinor, 105'000 + 1'250 - 300);

  draft.shippingText = QStringLiteral("200");
  // The form takes its money from the figures passed in, so the draft is checked again after the
  // shipping text changes. The earlier figures would still say 0.
  const GoodsReceiptFormInput form = goodsReceiptFormOf(draft, checkGoodsReceiptDraft(draft, false, true).figures);
  EXPECT_EQ(form.shippingCostMinor, 20'000);
  EXPECT_EQ(form.vatMinor, std::optional<qint64>(1'250)) << "the bill's VAT, where a line has none";
  EXPECT_EQ(form.discountMinor, std::optional<qint64>(300)) << "the lines' discounts, where every line has one";
}

// An order with one line partly received and one fully received. Its supplier name is blank, and
// it has no branch name, so both have to fall back to ids.
PurchaseOrderDetailDto orderToReceive() {
  PurchaseOrderDetailDto order;
  order.summary.id = QStringLiteral("po_1");
  order.summary.poNo = QStringLiteral("PO-0007");
  order.summary.supplierId = QStringLiteral("sup_9");
  order.summary.supplierName = QStringLiteral("  ");
  order.summary.branchId = QStringLiteral("brn_2");
  PurchaseOrderLineDto outstanding;
  outstanding.id = QStringLiteral("pol_1");
  outstanding.productId = QStringLiteral("p7");
  outstanding.qtyOrdered = 10;
  outstanding.qtyReceived = 4;
  outstanding.unitCostMinor = 1'200;
  outstanding.vatMinor = 1'750;
  PurchaseOrderLineDto received = outstanding;
  // Copied from the first line, so the two differ in id and received quantity alone.
  received.id = QStringLiteral("pol_2");
  received.qtyReceived = 10;
  order.lines = {outstanding, received};
  return order;
}

TEST(GrnDraft, AnOrderReplacesSupplierBranchAndEveryLineAndClearingItKeepsTheLinesReferences) {
  GoodsReceiptDraft draft = readyReceipt();
  draft.notes = QStringLiteral("typed before");
  // The third argument is the branch's name when it was found; std::nullopt makes the id stand in.
  draft.takeOrder(orderToReceive(), QStringLiteral("po_1"), std::nullopt, false);
  EXPECT_EQ(draft.poNo, std::optional<QString>(QStringLiteral("PO-0007")));
  EXPECT_EQ(draft.supplierName, std::optional<QString>(QStringLiteral("sup_9"))) << "a blank name shows the id";
  EXPECT_EQ(draft.branchName, QStringLiteral("brn_2")) << "a branch whose name was not found shows its id";
  EXPECT_EQ(draft.notes, QStringLiteral("typed before"));
  ASSERT_EQ(draft.lines.size(), 1) << "the hand-added line and the fully received one are gone";
  // 10 ordered less 4 already received.
  EXPECT_EQ(draft.lines[0].qtyReceived, 6);
  // The order's VAT covers all 10 pieces, so the 6 outstanding take their share: 1,750 × 6 / 10 =
  // 1,050.
  EXPECT_EQ(draft.lines[0].vatMinor, std::optional<qint64>(1'050));

  // Dropping the order removes the receipt's own reference but leaves the lines as they are, so
  // each still names the order line it came from.
  draft.poId.reset();
  const Json body = goodsReceiptFormOf(draft, checkGoodsReceiptDraft(draft, false, false).figures).toJson();
  EXPECT_FALSE(body.contains("po_id"));
  EXPECT_EQ(body["lines"][0]["po_line_id"], "pol_1");

  PurchaseOrderDetailDto branchless = orderToReceive();
  // Without a branch in the order, the draft must not be left with an empty one, since that would
  // make it invalid.
  branchless.summary.branchId.clear();
  GoodsReceiptDraft kept = readyReceipt();
  kept.takeOrder(branchless, QStringLiteral("po_1"), std::nullopt, false);
  EXPECT_EQ(kept.branchId, QStringLiteral("brn_1")) << "an order without a branch keeps the one chosen";
}

TEST(GrnDraft, AStoredDraftEditedClearsOnTheServerWhatTheFormLeavesOut) {
  GrnEditModel model;
  model.supplierId = QStringLiteral("sup_1");
  model.supplierName = QStringLiteral("Square");
  model.branchId = QStringLiteral("brn_1");
  model.lines = {receiptLine(1, 500)};
  GoodsReceiptDraft draft;
  // The model carries a branch id but no name here; the name is passed beside it.
  draft.takeEditModel(model, QStringLiteral("Dhanmondi"));
  EXPECT_EQ(draft.branchName, QStringLiteral("Dhanmondi"));
  EXPECT_FALSE(draft.isPristine());
  // Notes of spaces alone count as cleared, so the body must send null for them and not the
  // spaces.
  draft.notes = QStringLiteral("   ");
  const Json body = goodsReceiptEditBody(goodsReceiptFormOf(draft, checkGoodsReceiptDraft(draft, false, false).figures));
  // Shipping has no empty state: blank text is sent as 0, while the optional fields below go as
  // null.
  EXPECT_EQ(body["shipping_cost_minor"], 0);
  for (const char *key : {"notes", "supplier_invoice_no", "vat_minor", "discount_minor"}) {
    // The key has to be present and null. Leaving it out would not tell the server to clear the
    // field, and asking contains first keeps a missing key from being looked up.
    EXPECT_TRUE(body.contains(key) && body[key].is_null()) << key;
  }
  EXPECT_FALSE(body.contains("po_id")) << "an order the draft never had is not cleared";

  GoodsReceiptDraft fresh;
  EXPECT_TRUE(fresh.isPristine());
  // Any typed text counts as a change, before anyone asks whether it reads as an amount.
  fresh.billDiscountText = QStringLiteral(" 5");
  EXPECT_FALSE(fresh.isPristine());
}

PurchaseOrderLineInput orderLine(qint64 qty, qint64 cost) {
  PurchaseOrderLineInput line;
  line.productId = QStringLiteral("p1");
  line.productName = QStringLiteral("Napa 500");
  line.qtyOrdered = qty;
  line.unitCostMinor = cost;
  return line;
}

TEST(PurchaseOrderDraft, CheckingNeedsSupplierBranchLinesAndAShippingItCanRead) {
  struct Case {
    const char *what;
    std::function<void(PurchaseOrderDraft &)> change;
    bool valid;
    // Expected even for refused drafts: a shipping text that cannot be read counts as 0.
    qint64 shippingMinor;
  };
  // Blanks around an amount are dropped, so " 200 " gives 20,000. In the last row, half the
  // largest qint64 times 3 does not fit, and the check must refuse it instead of letting a wrapped
  // subtotal through.
  const Case cases[] = {
      {"ready", [](PurchaseOrderDraft &) {}, true, 0},
      {"no supplier", [](PurchaseOrderDraft &d) { d.supplierId.clear(); }, false, 0},
      {"no branch", [](PurchaseOrderDraft &d) { d.branchId.clear(); }, false, 0},
      {"no lines", [](PurchaseOrderDraft &d) { d.lines.clear(); }, false, 0},
      {"shipping", [](PurchaseOrderDraft &d) { d.shippingText = QStringLiteral(" 200 "); }, true, 20'000},
      {"shipping with three decimals", [](PurchaseOrderDraft &d) { d.shippingText = QStringLiteral("1.005"); }, false, 0},
      {"shipping with two points", [](PurchaseOrderDraft &d) { d.shippingText = QStringLiteral("1.0.5"); }, false, 0},
      {"a subtotal past what an amount holds",
       [](PurchaseOrderDraft &d) { d.lines = {orderLine(std::numeric_limits<qint64>::max() / 2, 3)}; }, false, 0},
  };
  for (const Case &c : cases) {
    PurchaseOrderDraft draft;
    draft.supplierId = QStringLiteral("sup_1");
    draft.branchId = QStringLiteral("brn_1");
    draft.lines = {orderLine(3, 1'250)};
    c.change(draft);
    const PurchaseOrderDraftCheck check = checkPurchaseOrderDraft(draft, false);
    EXPECT_EQ(check.valid, c.valid) << c.what;
    EXPECT_EQ(check.shippingMinor, c.shippingMinor) << c.what;
  }
}

// Follows a stored order into a draft and back out, as an edit body and as a form. The two treat
// emptied fields differently: the edit body says null so the server clears them, the form holds no
// value.
TEST(PurchaseOrderDraft, AnEditedOrderSendsClearedFieldsAsNullAndNoUntouchedShipping) {
  PurchaseOrderDetailDto order;
  order.summary.id = QStringLiteral("po_1");
  order.summary.supplierId = QStringLiteral("sup_1");
  order.summary.branchId = QStringLiteral("brn_1");
  order.summary.expectedDate = 1'767'225'600;
  order.notes = QStringLiteral("call first");
  PurchaseOrderLineDto taxed;
  taxed.productId = QStringLiteral("p1");
  taxed.qtyOrdered = 3;
  taxed.unitCostMinor = 1'250;
  taxed.vatRateBps = 750;
  // Differs from the taxed line in its rate alone. A stored rate of 0 becomes no rate in the
  // draft, as the expectations below show.
  PurchaseOrderLineDto untaxed = taxed;
  untaxed.vatRateBps = 0;
  order.lines = {taxed, untaxed};

  PurchaseOrderDraft draft = PurchaseOrderDraft::ofOrder(order);
  EXPECT_EQ(draft.branchLabel, QStringLiteral("brn_1")) << "labelled by its id until its name is read";
  EXPECT_EQ(draft.lines[0].vatRateBps, std::optional<qint64>(750));
  EXPECT_EQ(draft.lines[1].vatRateBps, std::nullopt);
  // Two lines of 3 × 1,250 each. The taxed line's VAT is not part of the subtotal.
  EXPECT_EQ(checkPurchaseOrderDraft(draft, false).subtotalMinor, std::optional<qint64>(7'500));

  draft.expectedDate.reset();
  draft.notes = QStringLiteral("  ");
  Json body = purchaseOrderEditBody(draft, checkPurchaseOrderDraft(draft, false));
  EXPECT_TRUE(body["expected_date"].is_null());
  EXPECT_TRUE(body["notes"].is_null());
  // Shipping is sent once its text has been filled in. An untouched field is left out, so that an
  // edit does not overwrite a stored cost with 0.
  EXPECT_FALSE(body.contains("shipping_cost_minor"));
  EXPECT_EQ(body["lines"].size(), 2u);

  // One decimal is enough: "12.5" is read as 12.50, giving 1,250.
  draft.shippingText = QStringLiteral("12.5");
  body = purchaseOrderEditBody(draft, checkPurchaseOrderDraft(draft, false));
  EXPECT_EQ(body["shipping_cost_minor"], 1'250);
  const PurchaseOrderFormInput form = purchaseOrderFormOf(draft, checkPurchaseOrderDraft(draft, false));
  EXPECT_EQ(form.notes, std::nullopt) << "blank notes are none";
  EXPECT_EQ(form.shippingCostMinor, 1'250);
}

}  // namespace
}  // namespace tavro
