// The widgets behind stock_correction_kit.h (CorrectionSubmitButton), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPushButton>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ButtonSpinner;

// A filled button that shows a small spinner instead of its label while busy; `danger` paints it in the
// danger colour.
class CorrectionSubmitButton final : public QPushButton {
 public:
  CorrectionSubmitButton(const QString &key, const QString &label, bool danger, QWidget *parent);
  void setBusy(bool busy);
  // The label shown whenever it is not busy (a language switched while the button shows).
  void setLabel(const QString &label);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QString label_;
  ButtonSpinner *spinner_;
};

}  // namespace tavro
