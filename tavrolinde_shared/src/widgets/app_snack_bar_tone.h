// The failure's form of the program's notice: the same floating bar on the `danger` colour, its text in
// `dangerFg`; the notice's "tone" property reads "danger" (a plain one reads "plain"). The caution's form is
// on `warning` with its text in `warningFg` ("tone" reads "warning"), shown for `displayMs`.
#pragma once

#include <QString>

namespace tavro {

class AppSnackBarMessenger;
class ViraroziColors;

void showAppSnackBarDangerVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message);
void showAppSnackBarWarningVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message,
                               int displayMs);

}  // namespace tavro
