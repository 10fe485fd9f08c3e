// The two dialogs checkout shows for the drug-law findings of the cart: the hard-block dialog lists the
// findings that forbid the sale and offers to remove their lines; the logged-override dialog asks the
// pharmacist on duty for a written reason and a PIN to let a finding through.
#pragma once

#include "tavrolinde_mobile/src/pos/compliance.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The answer of the logged-override dialog, both texts trimmed.
struct LoggedOverrideResult {
  QString reason;
  QString pin;
  bool operator==(const LoggedOverrideResult &) const = default;
};

// NCD Class A or B medicines (their names given) with no Grade-A pharmacist on duty: why the sale cannot go,
// and the offer to sign a pharmacist in. True for "Pharmacist sign-in"; false for "Close" or a dismissal.
QCoro::Task<bool> showControlledDrugRefusal(QWidget *context, QStringList names);

// True for "Remove offending lines"; false for "Close" or a dismissal.
QCoro::Task<bool> showHardBlockDialog(QWidget *context, QList<ComplianceBlock> blocks);

// None when cancelled or dismissed. Approving needs a PIN of at least 4 and a reason of at least 3
// characters after trimming.
QCoro::Task<std::optional<LoggedOverrideResult>> showLoggedOverrideDialog(QWidget *context, ProviderContainer &container,
                                                                          ComplianceBlock block);

}  // namespace tavro
