// A stock receipt as its form holds it before it is saved: the supplier, the receiving branch, the order it
// answers, the typed fields as typed and the lines. The form shows it and the pickers, the order prefill and
// the draft read back change it; checking it gives the figures, the refused amounts and whether it may be saved,
// and saving turns it into the form the outbox queues or the body an online edit sends.
#pragma once

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"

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

struct GoodsReceiptDraft {
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  QString branchId;
  QString branchName;
  std::optional<QString> poId;
  std::optional<QString> poNo;
  // The typed fields, as typed: amounts in taka.
  QString notes;
  QString shippingText;
  QString invoiceNo;
  QString billVatText;
  QString billDiscountText;
  QList<GoodsReceiptLineInput> lines;

  // An order read to be received: its number, supplier and branch (the branch's name when it was found, else
  // its id) and its outstanding lines in place of every line; the typed fields stay.
  void takeOrder(const PurchaseOrderDetailDto &order, const QString &requestedId,
                 const std::optional<QString> &branchName, bool hasExpiry);
  // A draft receipt read back for editing: its ids, names, notes, invoice number and lines (the order's number
  // is not known). Its amounts are the form's to write as typed texts.
  void takeEditModel(const GrnEditModel &model, const std::optional<QString> &branchName);
  // Replaces the line only when it is still the one the line sheet was opened on.
  bool replaceLine(int index, const GoodsReceiptLineInput &opened, const GoodsReceiptLineInput &line);
  bool removeLine(int index);
  // Nothing picked or typed yet: the place to offer scanning the supplier's invoice instead.
  bool isPristine() const;
};

// A draft checked: its figures, the validator's text for each refused amount, and whether it may be saved.
struct GoodsReceiptDraftCheck {
  GrnFormFigures figures;
  std::optional<QString> shippingError;
  // The bill VAT's or discount's, only where the lines' own figures do not replace the bill's.
  std::optional<QString> billError;
  bool valid = false;
};
// `bengali`: the language of the validator's texts.
GoodsReceiptDraftCheck checkGoodsReceiptDraft(const GoodsReceiptDraft &draft, bool hasExpiry, bool bengali);

// The receipt to save, with the line totals of VAT and discount where every line has one, else the bill's.
GoodsReceiptFormInput goodsReceiptFormOf(const GoodsReceiptDraft &draft, const GrnFormFigures &figures);
// The body of an online edit of a draft receipt: the form's wire form, with every figure the form left out sent
// as cleared, so that one removed in the form is removed on the server too.
Json goodsReceiptEditBody(const GoodsReceiptFormInput &form);

}  // namespace tavro
