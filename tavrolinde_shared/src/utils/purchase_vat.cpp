#include "tavrolinde_shared/src/utils/purchase_vat.h"

#include "tavrolinde_shared/src/utils/int_math.h"

#include <cmath>
#include <limits>

namespace tavro {

qint64 effectiveVatRateBps(qint64 amount, qint64 base) {
  if (amount < 1 || base < 1) return 0;
  // The product is taken whole (it may pass qint64 for a huge amount) and divided as a double.
  const double rate = double(__int128(amount) * 10000) / double(base);
  const double rounded = std::round(rate);  // halves away from zero
  // 2^63 is the first double above qint64; everything below it converts exactly.
  if (rounded >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
  return qint64(rounded);
}

qint64 suggestedPurchaseVatMinor(qint64 base) {
  if (base <= 0) return 0;
  // base × 0.174 never leaves qint64 for a positive base.
  return mulDiv(base, kUsualPurchaseVatBps, 10000, RoundingMode::halfAwayFromZero).value_or(0);
}

bool isVatRateUnusual(qint64 vatMinor, qint64 baseMinor) {
  if (vatMinor < 1) return false;
  if (baseMinor > 0) {
    const qint64 rate = effectiveVatRateBps(vatMinor, baseMinor);
    if (rate >= kUsualPurchaseVatBps - kPurchaseVatToleranceBps && rate <= kUsualPurchaseVatBps + kPurchaseVatToleranceBps) {
      return false;
    }
  }
  return true;
}

}  // namespace tavro
