// What the refund screen shows of each line of a past sale beside its entry fields: the identity of a sold
// unit, the ordinal that tells apart lines which would otherwise read the same, the list price and the
// discount of the line, and what refunding part of its quantity is worth.
#pragma once

#include "tavrolinde_mobile/src/state/sales_history.h"

#include <QList>
#include <QString>

namespace tavro {

struct RefundLineDisplay {
  QString lineId;
  QString identityText;  // empty when none is shown
  int ordinal = 0;       // 1-based position in the sale's lines
  bool showsOrdinal = false;
  qint64 billedMinor = 0;
  qint64 listMinor = 0;
  qint64 discountMinor = 0;
  bool operator==(const RefundLineDisplay &) const = default;
};

// One display per line, in order. The ordinal shows when another line has the same name, identity text
// and trimmed batch number. Identities show only with `showsUnitIdentities` (gadget and motors shops).
QList<RefundLineDisplay> refundLineDisplays(const QList<SaleItem> &items, bool bengali, bool isMotors,
                                            bool showsUnitIdentities);

// "Line 3" / "লাইন ৩" (the number as given; Bengali digits in Bengali).
QString refundLineOrdinalLabel(int ordinal, bool bengali);

// The billed line total shared evenly over the whole units sold, for the whole units of `quantity` (at
// most all): 1000 billed for 3 gives 333, 667 and 1000; 0 for a quantity or a sold quantity below 1. A
// weighed line shares it by weight instead: 1.5 of 2.75 kg billed 330 gives 180, all of 0.103 kg all of it.
qint64 netRefundLineMoneyMinor(const SaleItem &item, double quantity);

}  // namespace tavro
