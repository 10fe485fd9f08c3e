/*
 * Pins the rounding, clamping and limits of VAT and discount arithmetic on integer amounts, with
 * rates in basis points (1740 is 17.4%). The unusual checks work on the rounded rate, so a
 * rounding change in a rate would also move which entries get flagged. Each table therefore pairs
 * values just inside a limit with values just outside it.
 */
#include "tavrolinde_shared/src/utils/purchase_discount.h"
#include "tavrolinde_shared/src/utils/purchase_vat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavro {
namespace purchase_vat_test {

// The largest amount shows whether an intermediate product overflows: multiplying it by a rate in
// 64 bits would not fit.
constexpr qint64 kI64Max = std::numeric_limits<qint64>::max();

TEST(PurchaseVat, RatesSuggestionsAndUnusualVatAtTheBoundaries) {
  struct RateCase {
    qint64 amount;
    qint64 base;
    qint64 bps;
  };
  // The rate is amount × 10000 / base, so 2 on 3 is 6666.67 and becomes 6667. A zero or negative
  // base gives 0 instead of dividing, and a negative amount gives 0 as well.
  const std::vector<RateCase> rates = {
      {1740, 10000, 1740}, {0, 10000, 0},   {100, 0, 0},      {100, -5, 0},        {-100, 10000, 0},
      {1, 3, 3333},        {2, 3, 6667},    {1, 8, 1250},     {1, 20000, 1},       {1, 20001, 0},  // 0.5 → 1, 0.49… → 0
      {16795, 100000, 1680},  // 1679.5 rounds half away from zero
      {18005, 100000, 1801},  // 1800.5
      {kI64Max, 1, kI64Max},  // far beyond qint64 bps: held, never wrapped
  };
  for (const RateCase &c : rates) {
    EXPECT_EQ(effectiveVatRateBps(c.amount, c.base), c.bps) << c.amount << " / " << c.base;
  }

  struct SuggestCase {
    qint64 base;
    qint64 vat;
  };
  // The suggestion is 17.4% of the base, rounded: 3 gives 0.522 and so 1, while 1 gives 0.174 and
  // so 0. The last row needs integer arithmetic wider than 64 bits, because a double carries only
  // 53 significant bits and would lose the final digits.
  const std::vector<SuggestCase> suggestions = {
      {10000, 1740}, {333, 58},  // 57.942
      {250, 44},                 // 43.5 exactly: half away from zero
      {1, 0},        {3, 1},     // 0.522
      {0, 0},        {-10000, 0},
      {kI64Max, 1604866734412730990},  // exact: 9223372036854775807 × 0.174 = 1604866734412730990.418
  };
  for (const SuggestCase &c : suggestions) EXPECT_EQ(suggestedPurchaseVatMinor(c.base), c.vat) << c.base;

  struct UnusualCase {
    qint64 vat;
    qint64 base;
    bool unusual;
  };
  // The usual band is 1680 to 1800 bps, both ends included, tested after rounding: 16794 on 100000
  // is 1679.4, becomes 1679 and falls out. VAT of zero or less is not flagged, but positive VAT on
  // a zero or negative base is, although its effective rate comes out as 0.
  const std::vector<UnusualCase> unusual = {
      {1740, 10000, false}, {1680, 10000, false}, {1800, 10000, false}, {1679, 10000, true}, {1801, 10000, true},
      {0, 10000, false},    {-5, 10000, false},   {0, 0, false},        {100, 0, true},      {100, -1, true},
      {16795, 100000, false},  // 1679.5 bps rounds into the band
      {16794, 100000, true},   {18004, 100000, false}, {18005, 100000, true},
      {58, 333, false},        // the suggestion itself is usual
      {1, 1, true},
  };
  for (const UnusualCase &c : unusual) {
    EXPECT_EQ(isVatRateUnusual(c.vat, c.base), c.unusual) << c.vat << " on " << c.base;
  }
}

TEST(PurchaseDiscount, PercentagesAndUnusualDiscountsAtTheBoundaries) {
  struct PercentCase {
    qint64 base;
    double percent;
    qint64 discount;
  };
  // NaN and infinity give no discount, whereas a finite but huge percentage is held at the
  // maximum. The two need separate handling, since converting an out-of-range double to an integer
  // is undefined.
  const std::vector<PercentCase> percents = {
      {1005, 10, 101},  // 100.5 rounds half away from zero
      {10000, 10, 1000},
      {10000, 12.5, 1250},
      {333, 33.3, 111},  // 110.889
      {10000, 0, 0},
      {10000, -5, 0},
      {10000, std::nan(""), 0},
      {10000, std::numeric_limits<double>::infinity(), 0},
      {0, 10, 0},
      {-1000, 10, 0},
      {10000, 150, 15000},  // not capped here: the unusual check flags it
      {kI64Max, 1e300, kI64Max},
  };
  for (const PercentCase &c : percents) {
    EXPECT_EQ(purchaseDiscountFromPercent(c.base, c.percent), c.discount) << c.base << " × " << c.percent << "%";
  }

  struct UnusualCase {
    qint64 discount;
    qint64 base;
    bool unusual;
  };
  // 3000 bps, or 30%, is the highest usual rate. A positive discount on a base of zero or less has
  // no meaningful rate and is flagged directly; a discount of zero or less is not.
  const std::vector<UnusualCase> unusual = {
      {3000, 10000, false}, {3001, 10000, true},  {2999, 10000, false}, {0, 10000, false}, {-1, 10000, false},
      {1, 0, true},         {500, -10, true},     {0, 0, false},
      {30004, 100000, false},  // 3000.4 bps rounds down into range
      {30005, 100000, true},   // 3000.5 rounds up past it
      {10000, 10000, true},
  };
  for (const UnusualCase &c : unusual) {
    EXPECT_EQ(isDiscountRateUnusual(c.discount, c.base), c.unusual) << c.discount << " on " << c.base;
  }
}

}  // namespace purchase_vat_test
}  // namespace tavro
