// A purchase order as its form holds it before it is saved: supplier, branch, expected delivery, the typed notes
// and shipping as typed, and the lines. The form shows it; checking it gives the shipping, the subtotal and
// whether it may be saved, and saving turns it into the form the outbox queues or the body an online edit sends.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// The sum of quantity × unit cost over the lines, in 128-bit arithmetic; none when it would not fit.
std::optional<qint64> poSubtotalMinor(const QList<PurchaseOrderLineInput> &lines);

struct PurchaseOrderDraft {
  QString supplierId;
  QString supplierName;
  QString branchId;
  QString branchLabel;
  // Midnight UTC of the chosen day, in seconds.
  std::optional<qint64> expectedDate;
  QString notes;
  QString shippingText;  // in taka, as typed
  QList<PurchaseOrderLineInput> lines;

  // An order still in draft, opened for editing: its supplier, branch (labelled by its id until its name is
  // read), expected date, notes and lines with their VAT rates. Its shipping is not shown, so it starts blank.
  static PurchaseOrderDraft ofOrder(const PurchaseOrderDetailDto &order);
  bool removeLine(int index);
};

struct PurchaseOrderDraftCheck {
  qint64 shippingMinor = 0;            // 0 when blank or refused
  std::optional<QString> shippingError;  // the validator's text for a refused shipping
  std::optional<qint64> subtotalMinor;
  bool valid = false;
};
// `bengali`: the language of the validator's text. A refused shipping holds the save back: sent as 0 it would
// be lost, or erase the figure an edited order has.
PurchaseOrderDraftCheck checkPurchaseOrderDraft(const PurchaseOrderDraft &draft, bool bengali);

// The order the outbox queues: the notes trimmed (none when blank) and the shipping as checked.
PurchaseOrderFormInput purchaseOrderFormOf(const PurchaseOrderDraft &draft, const PurchaseOrderDraftCheck &check);
// The body of an online edit: a cleared date or notes sent as null, the shipping only when its field is not blank.
Json purchaseOrderEditBody(const PurchaseOrderDraft &draft, const PurchaseOrderDraftCheck &check);

}  // namespace tavro
