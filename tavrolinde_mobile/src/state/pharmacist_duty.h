// What the pharmacist sign-in dialog asks of the shop: the pharmacists it may seat, the check of the PIN of
// the one who signs in with it (with their grade), and the audit entry of every sign-in and sign-out.
#pragma once

#include "tavrolinde_mobile/src/net/users_models.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// The shop's members who may be seated as the pharmacist on duty (the pharmacist role with a grade), as the
// server lists them to the counter; none without a workspace client or when the list cannot be read.
QCoro::Task<std::optional<QList<User>>> readPharmacistsOnRoll(ProviderContainer &container);

// What the server said of a PIN typed for a pharmacist.
enum class PharmacistPinVerdict {
  confirmed,    // their PIN: `pharmacist` is their record, with its grade
  wrongPin,     // not their PIN
  lockedOut,    // too many wrong PINs in a row
  noPin,        // they have no PIN yet
  notEligible,  // no pharmacist grade, or the account is not active
  unreachable,  // no answer (offline, or no workspace client): nobody can be seated
};
struct PharmacistPinCheck {
  PharmacistPinVerdict verdict = PharmacistPinVerdict::unreachable;
  std::optional<User> pharmacist;
};
// Asks the server whether `pin` is the PIN of `userId` (sent as its attestation, never the PIN itself) and
// reads their grade with the same answer.
QCoro::Task<PharmacistPinCheck> checkPharmacistPin(ProviderContainer &container, QString userId, QString pin);

// Queues the "audit_log" row of a sign-in or sign-out for the active workspace (none without one). The
// PIN attestation goes with a sign-in by PIN only: the hash of the user's id, ":" and the PIN, never the
// PIN itself. A failure goes to the crash log and never blocks the action.
void enqueuePharmacistAudit(ProviderContainer &container, const QString &action, const QString &grade,
                            const QString &displayName, const QString &userId,
                            const std::optional<QString> &pin = std::nullopt);

}  // namespace tavro
