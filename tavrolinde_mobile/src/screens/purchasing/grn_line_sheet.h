// The sheet in which one line of a stock receipt is entered: a product picked from the server, then either
// a batch (number, quantity, cost, expiry where the shop keeps expiry dates, typed as pieces or worked out
// from packs) or, for a product tracked per unit, its serial numbers and IMEIs with one cost per unit; in a
// pharmacy also the pack MRP and the challan's VAT and discount of the line. It writes nothing and closes
// with one line, or nothing when dismissed. Seeded with a line prefilled from a purchase order, it asks
// for what the order cannot know (batch and expiry) and keeps the line's order reference.
#pragma once

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The trimmed entries of a serials text, blanks and exact duplicates dropped, in the order typed.
QStringList grnSerialLines(const QString &text);
// The units of those entries: 14 to 16 digits are an IMEI, anything else a serial number; the colour and
// storage (trimmed, none when blank) go on every unit.
QList<GoodsReceiptUnitInput> grnUnitsOf(const QStringList &entries, const QString &color, const QString &storage);

// Opens the sheet (a dialog at most 560 wide on a wide window, else a bottom sheet) with scrolling
// content; the finished line, or none when dismissed.
QCoro::Task<std::optional<GoodsReceiptLineInput>> showGrnLineSheet(QWidget *context, ProviderContainer &container,
                                                                   bool nonVirarozi, bool hasExpiry,
                                                                   std::optional<GoodsReceiptLineInput> seed = std::nullopt);

}  // namespace tavro
