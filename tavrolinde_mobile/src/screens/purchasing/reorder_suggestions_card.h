// One supplier's card of the reorder suggestions: its lines with a tick and a quantity stepper each, and the
// button that turns the ticked lines into a draft purchase order on the server. Ticks and quantities are the
// card's own and survive a refresh that brings the same supplier again.
#pragma once

#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

// The days-of-stock badge's text: "No sales" when unknown, else the days with no decimals when whole and one
// otherwise, then "d left" (" দিন বাকি").
QString reorderDaysText(std::optional<double> days, bool bengali);
// Danger below 7 days, warning below 14, success from 14; muted when unknown.
ColorToken reorderDaysTone(std::optional<double> days);
// "1 item to reorder", "3 items to reorder" (Bengali: the count and " পণ্য রিঅর্ডার দরকার").
QString reorderGroupSubtitle(qint64 lineCount, bool bengali);
// The card's key part: the supplier id, or "unassigned".
QString reorderGroupKey(const ReorderGroup &group);

// The exact-quantity dialog: digits only, starting with `current`; OK with a blank field keeps `current`.
QCoro::Task<std::optional<qint64>> askReorderExactQuantity(QWidget *context, qint64 current);

}  // namespace tavro
