// The cash-drawer shift of the current branch ("/home/reports/shift"): open it with a float, see it open,
// take cash out of the drawer, close it with the counted cash (with a manager's attestation when the server
// asks for one), and read the server's reconciliation. All shift state is the shift lifecycle controller's;
// the page renders it and calls open, close and load.
#pragma once

#include "tavrolinde_mobile/src/state/shift_lifecycle.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The snack and error-state text of a shift failure.
QString shiftErrorText(const ShiftError &error, bool bn);

// "09:05" of the opening instant plus six hours, Bengali digits in Bengali; empty for 0 or less.
QString shiftDhakaTimeOfDay(qint64 epochSeconds, bool bn);

// A close reconciliation's variance: "—" when absent, else "−", "+" or nothing, then the amount.
QString shiftVarianceText(const std::optional<qint64> &varianceMinor, bool bn);

// The drift the manager approves, as the PIN box says it: how far the count is short of or over the expected
// cash (Bengali digits in Bengali), or that it differs when the server did not say by how much.
QString shiftDriftText(const std::optional<qint64> &driftMinor, bool bn);

// The counted cash the user typed: an empty text counts 0; a text that does not read as money keeps the
// dialog open with "Invalid cash amount". None when cancelled.
QCoro::Task<std::optional<qint64>> askShiftCountedCash(QWidget *context);

}  // namespace tavro
