// Supplier discounts on a goods receipt line: a percentage turned into an amount, and whether a typed
// discount looks mistyped. Amounts are whole minor units; rates are basis points (1 % = 100 bps).
#pragma once

#include <QtGlobal>

namespace tavro {

// Discounts above 30 % of the base are questioned.
inline constexpr qint64 kLargestUsualDiscountBps = 3000;

// base × percent / 100 rounded half away from zero, when the base is above 0 and the percentage is finite
// and above 0; otherwise 0. A result beyond qint64 is held at the largest one.
qint64 purchaseDiscountFromPercent(qint64 baseMinor, double percent);

// A positive discount whose rate (effectiveVatRateBps) is above 3000 bps, or whose base is unknown.
bool isDiscountRateUnusual(qint64 discountMinor, qint64 baseMinor);

}  // namespace tavro
