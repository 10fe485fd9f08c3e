// Adding a device: the admin picks a branch and a device kind and mints a short-lived pairing token, shown
// as text (with a copy button), its lifetime and the QR code the new device scans. The token lives only
// in this sheet; nothing is stored on this device.
#pragma once

#include "tavrolinde_mobile/src/state/devices.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// Whole minutes of a lifetime in seconds, halves away from zero (630 s → 11).
qint64 pairTokenLifetimeMinutes(qint64 seconds);

QCoro::Task<void> showMintTokenSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
