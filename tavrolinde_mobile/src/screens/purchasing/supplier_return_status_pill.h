// The status of a return to a supplier as a small capsule: "Draft" muted, "Finalized" in the info colour,
// "Credited" in the success colour, any other status as its own text, muted. Its tooltip says what the
// status means. Shown on the returns list, a return's detail and the supplier's returns.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

namespace tavro {

struct SupplierReturnStatusLook {
  QString label;
  QString tooltip;
  ColorToken foreground = ColorToken::fgMuted;
  ColorToken background = ColorToken::surfaceSunken;
};

SupplierReturnStatusLook supplierReturnStatusLook(const QString &status, bool bengali);

}  // namespace tavro
