// A salesman logs a buyer lead by hand: a walk-in or a phone call, the kind of interest, the buyer's name and
// phone, optionally the vehicle and a note, and for an offer the amount in taka. Written offline: the lead is
// stored on the device and an outbox row carries it to the server. A booked unit takes no offers or
// test-drive requests; other leads on it are kept as backup leads.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The sheet through showAppModalSheet: true when a lead was logged, nothing when dismissed.
QCoro::Task<std::optional<bool>> showVehicleLeadCreateSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
