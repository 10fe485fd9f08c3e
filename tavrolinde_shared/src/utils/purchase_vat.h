// Purchase VAT on a goods receipt line: the usual rate, the rate an amount works out to, and whether a typed
// VAT amount looks mistyped. Amounts are whole minor units; rates are basis points (1 % = 100 bps).
#pragma once

#include <QtGlobal>

namespace tavro {

// 17.4 % of the line's base amount.
inline constexpr qint64 kUsualPurchaseVatBps = 1740;
// A VAT rate this close to the usual one, either way, is not questioned.
inline constexpr qint64 kPurchaseVatToleranceBps = 60;

// amount × 10000 / base in floating point, rounded half away from zero; 0 when either is below 1. Serves
// for discounts as well. A rate beyond qint64 (an absurd amount on a tiny base) is held at the largest one.
qint64 effectiveVatRateBps(qint64 amount, qint64 base);

// base × 1740 / 10000 rounded half away from zero; 0 for a base of 0 or less.
qint64 suggestedPurchaseVatMinor(qint64 base);

// A positive VAT amount whose rate lies outside 1680–1800 bps, or whose base is unknown (0 or less).
// No VAT is never unusual.
bool isVatRateUnusual(qint64 vatMinor, qint64 baseMinor);

}  // namespace tavro
