// Notices that wait their turn: for a page whose every message must be read, a new notice shows only once
// the one showing has gone (timed out, closed or replaced), in the order they were asked for. Other pages'
// notices keep replacing at once.
#pragma once

#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QStringList>

namespace tavro {

// Shows `message` now when nothing is showing and nothing waits; otherwise after the notices already waiting.
void showAppSnackBarQueuedVia(AppSnackBarMessenger &messenger, const ViraroziColors &colors, const QString &message);
// The messages still waiting, oldest first.
QStringList queuedAppSnackBars(AppSnackBarMessenger &messenger);

}  // namespace tavro
