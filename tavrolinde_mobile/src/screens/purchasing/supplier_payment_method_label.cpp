/*
 * Maps each method code to its label through a chain of comparisons that is separate from the code
 * list, so a code added to the list alone falls through to the shared wire labels.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/l10n/wire_labels.h"

namespace tavro {

QStringList supplierPaymentMethodCodes() {
  return {QStringLiteral("cash"), QStringLiteral("bkash"), QStringLiteral("nagad"), QStringLiteral("bank_transfer"),
          QStringLiteral("cheque")};
}

QString supplierPaymentMethodLabel(const QString &code, bool bengali) {
  if (code == QLatin1String("cash")) return bengali ? QStringLiteral("ক্যাশ") : QStringLiteral("Cash");
  // These two names read the same in both languages, so `bengali` is not consulted.
  if (code == QLatin1String("bkash")) return QStringLiteral("bKash");
  if (code == QLatin1String("nagad")) return QStringLiteral("Nagad");
  if (code == QLatin1String("bank_transfer")) return bengali ? QStringLiteral("ব্যাংক ট্রান্সফার") : QStringLiteral("Bank transfer");
  if (code == QLatin1String("cheque")) return bengali ? QStringLiteral("চেক") : QStringLiteral("Cheque");
  return wirePaymentMethodLabel(code, bengali);
}

}  // namespace tavro
