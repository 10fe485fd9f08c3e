// A notice on the window a widget is in, plain or on the danger colour, for the screens that word both kinds
// through one call.
#pragma once

#include <QString>

class QWidget;

namespace tavro {

// In the colours of `context`; nothing when there is no context or window.
void showWindowNotice(QWidget *context, const QString &message, bool danger);

}  // namespace tavro
