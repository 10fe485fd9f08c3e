/*
 * Turns a supplier's percentage into an amount, and judges an entered discount through the rate
 * function it shares with purchase VAT.
 */
#include "tavrolinde_shared/src/utils/purchase_discount.h"

#include "tavrolinde_shared/src/utils/purchase_vat.h"

#include <cmath>
#include <limits>

namespace tavro {

qint64 purchaseDiscountFromPercent(qint64 baseMinor, double percent) {
  if (baseMinor <= 0 || !std::isfinite(percent) || percent <= 0) return 0;
  const double rounded = std::round(double(baseMinor) * percent / 100.0);  // halves away from zero
  if (!(rounded < 9223372036854775808.0)) return std::numeric_limits<qint64>::max();  // also catches infinity
  return qint64(rounded);
}

bool isDiscountRateUnusual(qint64 discountMinor, qint64 baseMinor) {
  if (discountMinor < 1) return false;
  // The limit itself still passes: 300 on 1000 gives 3000 bps, while 301 gives 3010 and is
  // questioned.
  if (baseMinor > 0 && effectiveVatRateBps(discountMinor, baseMinor) <= kLargestUsualDiscountBps) return false;
  return true;
}

}  // namespace tavro
