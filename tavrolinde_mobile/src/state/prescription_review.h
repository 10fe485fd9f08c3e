// One prescription held on the server as the review page reads and moves it on: the prescription itself (the
// prescriptions client's rxDetailProvider), the origin its scans are fetched from, and validating or
// rejecting it, each sent at once. A move answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/prescriptions_client.h"
#include "tavrolinde_shared/src/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The origin of the scans' addresses; none without a workspace. Follows the workspace.
extern const Provider<std::optional<QString>> prescriptionScanOriginProvider;

// Whether a prescription can be moved on now: a workspace is active.
bool canReviewPrescriptions(ProviderContainer &container);
QCoro::Task<std::optional<Result<QString, RxError>>> validatePrescription(ProviderContainer &container, QString id);
QCoro::Task<std::optional<Result<QString, RxError>>> rejectPrescription(ProviderContainer &container, QString id, QString reason);

}  // namespace tavro
