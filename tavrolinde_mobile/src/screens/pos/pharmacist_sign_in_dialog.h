// Who is on duty as pharmacist at a pharmacy counter, so that every controlled-drug and antibiotic dispense
// is attributed to a registration: the signed-in user puts themselves on duty when their account carries a
// pharmacist grade, another pharmacist signs in with their PIN, or the one on duty signs out. Each sign-in
// and sign-out is queued to the audit log.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
enum class LicenseGrade;

// "A", "B" or "C".
QString licenseGradeLetter(LicenseGrade grade);

// Completes when the dialog closes.
QCoro::Task<void> showPharmacistSignInDialog(QWidget *context, ProviderContainer &container);

// Queues the "audit_log" row of a sign-in or sign-out for the active workspace (none without one). The
// PIN attestation goes with a sign-in by PIN only: the hash of the user's id, ":" and the PIN, never the
// PIN itself. A failure goes to the crash log and never blocks the action.
void enqueuePharmacistAudit(ProviderContainer &container, const QString &action, const QString &grade,
                            const QString &displayName, const QString &userId,
                            const std::optional<QString> &pin = std::nullopt);

}  // namespace tavro
