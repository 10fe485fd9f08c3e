// Asks the cashier to open a cash-drawer shift before a sale when the shop requires one: an optional opening
// float, then the shift lifecycle's open. A tap outside does not close it.
#pragma once

#include "tavrolinde_mobile/src/state/shift_lifecycle.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The prompt's wording of a failed open; empty for an error it does not name.
QString openShiftErrorText(const ShiftError &error, bool bengali);

// The float of a typed text: none for an empty text, one that does not read as money, or an amount of 0 or
// less; otherwise the paisa.
std::optional<qint64> openingFloatOf(const QString &text);

// True when a shift is open once the prompt closes; false for Cancel.
QCoro::Task<bool> showOpenShiftPrompt(QWidget *context, ProviderContainer &container);

}  // namespace tavro
