// Who is on duty as pharmacist at a pharmacy counter, so that every controlled-drug and antibiotic dispense
// is attributed to a registration: the signed-in user puts themselves on duty when their account carries a
// pharmacist grade, another pharmacist signs in with their PIN, or the one on duty signs out. Each sign-in
// and sign-out is queued to the audit log.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;
enum class LicenseGrade;

// "A", "B" or "C".
QString licenseGradeLetter(LicenseGrade grade);

// Completes when the dialog closes.
QCoro::Task<void> showPharmacistSignInDialog(QWidget *context, ProviderContainer &container);

}  // namespace tavro
