// What the counter prints after each sale: the shop-wide mode (edited with the receipt settings, saved
// with them) and this device's own choice (stored on the device at once), with the mode in effect here.
#pragma once

#include "tavrolinde_mobile/src/pos/sale_print_plan.h"

#include <QString>

namespace tavro {

// The title of a mode ("A4 invoice"); an unknown mode as it is.
QString salePrintFormatLabel(const QString &mode, bool bn);

}  // namespace tavro
