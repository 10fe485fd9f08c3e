// The one wording of a serialized unit the cart would not put on a line, shared by the scan path and the
// serial fields of a cart line.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

// The refusal's text with the typed or scanned code (when not blank); none for `none`.
std::optional<QString> unitRefusalMessage(bool bengali, UnitLineRefusal refusal, const std::optional<QString> &code);

// Shows the text as a notice keyed "pos-unit-refusal-<name>-snackbar"; false (nothing shown) for `none`.
bool showUnitRefusal(QWidget *context, UnitLineRefusal refusal, const std::optional<QString> &code);

}  // namespace tavro
