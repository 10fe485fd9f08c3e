// The words for how a supplier was paid, as the payment form's chips, the supplier's payment rows and the
// payment voucher show them.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

// The method codes in the order the payment form offers them.
QStringList supplierPaymentMethodCodes();

// "Cash", "bKash", "Nagad", "Bank transfer", "Cheque" (in Bengali where they differ); any other code with
// every "_" replaced by a blank, in both languages.
QString supplierPaymentMethodLabel(const QString &code, bool bengali);

}  // namespace tavro
