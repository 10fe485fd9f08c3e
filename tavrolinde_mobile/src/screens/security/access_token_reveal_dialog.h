// The one time a new access token's secret is shown: copy it into the tool, note the address the tool
// calls, and confirm it was saved before the dialog can close. Neither a tap outside nor Escape closes it;
// only Done does, and with the dialog the secret is gone.
#pragma once

#include "tavrolinde_mobile/src/state/access_tokens.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

// Completes when the dialog closes (Done).
QCoro::Task<void> showAccessTokenReveal(QWidget *context, MintedAccessToken minted);

// The dialog's content, built into `parent`; `onDone` runs when Done is pressed.
QWidget *buildAccessTokenReveal(const MintedAccessToken &minted, bool bengali, std::function<void()> onDone, QWidget *parent);

}  // namespace tavro
