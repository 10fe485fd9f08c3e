// The status of a return to a supplier as a small capsule: "Draft" muted, "Finalized" in the info colour,
// "Credited" in the success colour, any other status as its own text, muted. Its tooltip says what the
// status means. Shown on the returns list, a return's detail and the supplier's returns.
#pragma once

#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>

namespace tavro {

struct SupplierReturnStatusLook {
  QString label;
  QString tooltip;
  ColorToken foreground = ColorToken::fgMuted;
  ColorToken background = ColorToken::surfaceSunken;
};

SupplierReturnStatusLook supplierReturnStatusLook(const QString &status, bool bengali);

class SupplierReturnStatusPill final : public TokenPill {
  Q_OBJECT

 public:
  SupplierReturnStatusPill(const QString &status, bool bengali, QWidget *parent = nullptr);

  const QString &status() const { return status_; }

 private:
  QString status_;
};

}  // namespace tavro
