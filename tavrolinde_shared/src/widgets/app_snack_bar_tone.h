// The failure's form of the program's notice: the same floating bar on the `danger` colour, its text in
// `dangerFg`; the notice's "tone" property reads "danger" (a plain one reads "plain").
#pragma once

#include <QString>

namespace tavro {

class AppSnackBarMessenger;
class ViraroziColors;

void showAppSnackBarDangerVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message);

}  // namespace tavro
