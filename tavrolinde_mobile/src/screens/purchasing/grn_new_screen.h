// The stock receipt form ("/home/purchasing/receipts/new"): the supplier, the receiving branch, an optional
// purchase order whose outstanding lines prefill the receipt, notes, shipping, the supplier's challan
// number, the bill's VAT and discount, and the received lines entered one at a time in the line sheet. A
// new receipt is queued in the outbox ("grn.create") and so works offline; a draft receipt opened from its
// detail page is loaded from the server and saved back online.
#pragma once

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// Whether any order line still has pieces to receive.
bool poHasRemainingLines(const PurchaseOrderDetailDto &order);
// One receipt line per order line with pieces outstanding, at the order's cost, with the VAT of the
// outstanding share (half away from zero). Without expiry dates a line carries the no-expiry date; where
// the shop keeps them the expiry is left unknown (0) for the user to complete with the batch.
QList<GoodsReceiptLineInput> buildGrnLinesFromPo(const PurchaseOrderDetailDto &order, bool hasExpiry);
// Whether a line still needs its batch and expiry before the receipt can be saved.
bool grnLineIncomplete(const GoodsReceiptLineInput &line, bool hasExpiry);

// The figures of the form, in paisa.
struct GrnFormFigures {
  qint64 goodsMinor = 0;
  qint64 shippingMinor = 0;
  qint64 billVatMinor = 0;
  qint64 billDiscountMinor = 0;
  std::optional<qint64> lineVatTotalMinor;       // none without lines or when some line has no VAT
  std::optional<qint64> lineDiscountTotalMinor;  // likewise for the discount
  qint64 vatMinor = 0;
  qint64 discountMinor = 0;
  qint64 grandTotalMinor = 0;
  bool discountExceedsTotal = false;
  std::optional<int> lineDiscountOverCeilingIndex;
  bool operator==(const GrnFormFigures &) const = default;
};
// The figures of these lines and typed amounts (each already read; a refused text counts 0).
GrnFormFigures grnFormFigures(const QList<GoodsReceiptLineInput> &lines, qint64 shippingMinor, qint64 billVatMinor,
                              qint64 billDiscountMinor);

struct GrnNewArguments {
  std::optional<QString> poId;
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<QString> editGrnId;  // edit mode
};

}  // namespace tavro
