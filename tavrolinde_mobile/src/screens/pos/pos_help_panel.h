// The help panel beside the till: a searchable, keyboard-driven list of the guides of the workspace's
// vertical and an article view of one guide with its related guides and previous/next links. The guides'
// language can be switched inside the panel; the panel's own texts follow the application's language.
#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

// Opens the panel over the window of `context` for the workspace's vertical; completes when it closes. A
// guide document that does not read is reported and no panel opens.
QCoro::Task<void> showPosHelp(QWidget *context, ProviderContainer &container);

}  // namespace tavro
