// The words for how a supplier was paid, as the payment form's chips, the supplier's payment rows and the
// payment voucher show them.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

// The method codes in the order the payment form offers them.
QStringList supplierPaymentMethodCodes();

// "Cash", "bKash", "Nagad", "Bank transfer", "Cheque" (in Bengali where they differ); any other code as the
// shared wire labels read it (l10n/wire_labels.h), never the code itself.
QString supplierPaymentMethodLabel(const QString &code, bool bengali);

}  // namespace tavro
