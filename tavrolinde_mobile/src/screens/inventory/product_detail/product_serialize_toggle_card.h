// The product page's switch of a gadget shop's pooled product to per-unit tracking. With stock, one IMEI or
// serial is typed per unit on the shelf (exactly as many as the stock) and the server turns the pooled stock
// into that many units; without stock only the mode changes. The switch goes one way.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The codes of the dialog's text: one per line, trimmed, blanks skipped, only the first of equal codes kept
// (exact comparison: letter case counts), in the order typed.
QStringList distinctSerializeCodes(const QString &text);
// A code of exactly 15 ASCII digits goes as an IMEI, anything else as a serial number.
QList<SerializeUnitInput> serializeUnitsFromCodes(const QStringList &codes);
QString serializeFailureText(const ProductsError &error, bool bengali);

}  // namespace tavro
