// What the pharmacist sign-in dialog asks of the shop: the user record of a pharmacist signing in with
// their PIN (for their grade), and the audit entry of every sign-in and sign-out.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The user record as the server has it; none without a workspace client or when it cannot be read.
QCoro::Task<std::optional<User>> readPharmacistUserRecord(ProviderContainer &container, QString userId);

// Queues the "audit_log" row of a sign-in or sign-out for the active workspace (none without one). The
// PIN attestation goes with a sign-in by PIN only: the hash of the user's id, ":" and the PIN, never the
// PIN itself. A failure goes to the crash log and never blocks the action.
void enqueuePharmacistAudit(ProviderContainer &container, const QString &action, const QString &grade,
                            const QString &displayName, const QString &userId,
                            const std::optional<QString> &pin = std::nullopt);

}  // namespace tavro
