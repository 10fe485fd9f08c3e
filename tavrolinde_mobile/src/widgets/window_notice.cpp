/*
 * Shows nothing without a context; otherwise `danger` chooses between two snack bar calls.
 */
#include "tavrolinde_mobile/src/widgets/window_notice.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_tone.h"

#include <QWidget>

namespace tavro {

void showWindowNotice(QWidget *context, const QString &message, bool danger) {
  if (!context || !context->window()) return;
  if (danger) {
    // The messenger is looked up on the window, the colours on the widget itself.
    showAppSnackBarDangerVia(AppSnackBarMessenger::of(context->window()), ViraroziColors::of(context), message);
  } else {
    showAppSnackBarOn(context, message);
  }
}

}  // namespace tavro
