// Parked sales at the till: the chip at the top of the cart pane while any are parked, and the sheet that
// lists them with Restore (which parks the sale in the till first, so the two swap) and Remove.
#pragma once

#include <QDateTime>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;
struct HeldCartSummary;

// The label when it has more than spaces, else the item count ("1 item", "3 items", "৩ টি আইটেম").
QString heldCartTitle(const HeldCartSummary &held, bool bengali);
// Hour and minute of the Dhaka wall clock, two digits each ("09:05"; Bengali digits in Bengali).
QString heldCartTime(const QDateTime &createdAt, bool bengali);

// Completes when the sheet closes.
QCoro::Task<void> showHeldCartsSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
