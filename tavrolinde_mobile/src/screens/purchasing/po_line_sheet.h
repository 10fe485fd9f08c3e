// The sheet in which one purchase order line is composed: the product picked from the server, the quantity,
// the unit cost, the VAT rate and, in a gadget shop, a split of the quantity by colour with storage, RAM and
// region. It writes nothing and closes with the line, or nothing when dismissed.
#pragma once

#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// A typed whole number, trimmed; none for anything else (a blank, a sign, a point, too many digits).
std::optional<qint64> poWholeNumber(const QString &text);
// The ordered quantity: a whole number from 1 to 1,000,000.
std::optional<qint64> poLineQty(const QString &text);

// The typed texts of one colour row.
struct PoColourRowText {
  QString value;
  QString qty;
  QString storage;
  QString ram;
  QString region;
};
// The rows as entries, in order: quantity a whole number (0 when not one), texts trimmed and absent when
// blank; only entries with a colour and a quantity above 0 are kept.
QList<VariantBreakdownEntry> poVariantBreakdown(const QList<PoColourRowText> &rows);

// Opens the sheet with scrolling content; the finished line, or none when dismissed.
QCoro::Task<std::optional<PurchaseOrderLineInput>> showPoLineSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
