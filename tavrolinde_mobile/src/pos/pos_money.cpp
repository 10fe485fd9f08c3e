#include "tavrolinde_mobile/src/pos/pos_money.h"

#include "tavrolinde_shared/src/utils/int_math.h"

#include <cmath>
#include <limits>

namespace tavro {

namespace pos_money_detail {

using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Integers up to 2^53 are exact doubles.
constexpr Wide kExactDoubleLimit = Wide(1) << 53;

Wide absWide(Wide v) { return v < 0 ? -v : v; }

// a * b / c rounded by `mode`, held at the ends of qint64; c is not zero.
qint64 mulDivHeld(qint64 a, qint64 b, qint64 c, RoundingMode mode) {
  if (const auto exact = mulDiv(a, b, c, mode)) return *exact;
  // Outside qint64 only: the sign of the true quotient tells which end.
  const bool negative = ((a < 0) != (b < 0)) != (c < 0) && a != 0 && b != 0;
  return negative ? kMin : kMax;
}

// llround of a double, held at the ends of qint64 (llround itself is undefined outside the range).
qint64 roundDoubleHeld(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720368547758e18) return kMax;
  if (v <= -9.2233720368547758e18) return kMin;
  return std::llround(v);
}

}  // namespace pos_money_detail

qint64 saturateMinor(__int128 v) {
  using namespace pos_money_detail;
  if (v > Wide(kMax)) return kMax;
  if (v < Wide(kMin)) return kMin;
  return qint64(v);
}

qint64 addMinor(qint64 a, qint64 b) { return saturateMinor(__int128(a) + b); }
qint64 subMinor(qint64 a, qint64 b) { return saturateMinor(__int128(a) - b); }
qint64 mulMinor(qint64 a, qint64 b) { return saturateMinor(__int128(a) * b); }

qint64 clampMinor(qint64 v, qint64 lo, qint64 hi) { return v < lo ? lo : (v > hi ? hi : v); }

qint64 vatOfLineMinor(qint64 lineTotalMinor, qint64 rateBps) {
  return pos_money_detail::mulDivHeld(lineTotalMinor, rateBps, 10000, RoundingMode::truncate);
}

qint64 vatAfterDiscountsMinor(qint64 vatSumMinor, qint64 subtotalMinor, qint64 discountsMinor) {
  if (subtotalMinor <= 0) return 0;
  const qint64 remaining = subMinor(subtotalMinor, discountsMinor);
  const qint64 scaled = pos_money_detail::mulDivHeld(vatSumMinor, remaining, subtotalMinor, RoundingMode::truncate);
  return scaled < 0 ? 0 : scaled;
}

qint64 changeDueMinor(qint64 tenderedMinor, qint64 amountMinor) {
  return clampMinor(subMinor(tenderedMinor, amountMinor), 0, qint64(1) << 31);
}

qint64 emiMonthlyMinor(qint64 totalMinor, qint64 downPaymentMinor, qint64 months) {
  // A stored plan with no months would divide by zero; it has no instalment.
  if (months <= 0) return 0;
  const qint64 down = downPaymentMinor > totalMinor ? totalMinor : downPaymentMinor;
  const qint64 rest = subMinor(totalMinor, down);
  if (rest < 1) return 0;
  // (rest + months − 1) ÷ months in whole numbers is the ceiling of rest ÷ months for rest ≥ 1.
  return *divRounded(rest, months, RoundingMode::ceiling);
}

qint64 promoPercentDiscountMinor(qint64 grossMinor, qint64 bps) {
  using namespace pos_money_detail;
  const Wide product = Wide(grossMinor) * Wide(bps);
  if (absWide(product) <= kExactDoubleLimit) {
    // The product is an exact double and the quotient's distance from a half is at least 1/10,000, far
    // more than the quotient's rounding error, so the exact quotient rounds the same; an exact half is
    // itself an exact double.
    return *divRounded(qint64(product), 10000, RoundingMode::halfAwayFromZero);
  }
  return roundDoubleHeld(double(product) / 10000.0);
}

qint64 weightLineNetMinor(qint64 qtyMilli, qint64 ratePerUomMinor) {
  if (qtyMilli < 1 || ratePerUomMinor < 1) return 0;
  return pos_money_detail::mulDivHeld(qtyMilli, ratePerUomMinor, 1000, RoundingMode::halfAwayFromZero);
}

qint64 loosePriceMinor(qint64 packPriceMinor, qint64 piecesPerPack) {
  return *divRounded(packPriceMinor, piecesPerPack < 1 ? 1 : piecesPerPack, RoundingMode::truncate);
}

qint64 looseLineMinor(qint64 packPriceMinor, qint64 piecesPerPack, qint64 pieces) {
  return pos_money_detail::mulDivHeld(packPriceMinor, pieces, piecesPerPack < 1 ? 1 : piecesPerPack,
                                      RoundingMode::halfAwayFromZero);
}

qint64 percentTenths(qint64 partMinor, qint64 wholeMinor) {
  if (wholeMinor <= 0) return 0;
  return pos_money_detail::mulDivHeld(partMinor, 1000, wholeMinor, RoundingMode::halfAwayFromZero);
}

}  // namespace tavro
