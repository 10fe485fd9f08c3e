// A notice that stays longer (or shorter) than the toolkit's standard four seconds, such as a saved file's
// path that the user may want to read whole.
#pragma once

#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

namespace tavro {

// As showAppSnackBarVia, shown for `displayMs`; the notice carries it as its "displayMs" property.
void showAppSnackBarForVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message, int displayMs);

}  // namespace tavro
