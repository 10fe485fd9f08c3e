/*
 * Builds the two texts a refused price is answered with, in Bengali or English; the cap text takes
 * its currency symbol from the session.
 */
#include "tavrolinde_mobile/src/state/product_money.h"

#include "tavrolinde_shared/src/utils/money.h"

namespace tavro {

QString productMoneyCapMessage(bool bengali) {
  // Minor to whole units: 1'000'000'000'000 / 100 gives 10000000000, printed without digit
  // grouping.
  const QString amount = QString::number(kProductMoneyCapMinor / 100);
  const QString symbol = sessionCurrencySymbol(bengali);
  if (bengali) return QStringLiteral("দাম অনেক বড় (সর্বোচ্চ ") + symbol + QLatin1Char(' ') + amount + QStringLiteral(")।");
  return QStringLiteral("Price too large (max ") + symbol + QLatin1Char(' ') + amount + QStringLiteral(").");
}

QString productPriceNotANumberMessage(bool bengali) {
  return bengali ? QStringLiteral("দাম অঋণাত্মক সংখ্যা হতে হবে।") : QStringLiteral("Price must be a non-negative number.");
}

}  // namespace tavro
