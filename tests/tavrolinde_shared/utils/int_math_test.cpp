/*
 * Checks 64-bit division, multiply-then-divide and modulo at the places where integer arithmetic
 * goes wrong: signs, ties, the ends of the range and zero divisors. divRounded and mulDiv are run
 * side by side over one table, so they must agree on rounding. A result that does not exist or
 * does not fit is expected as nullopt, which is why plain integers and nullopt can both stand on
 * the right of the comparisons.
 */
#include "tavrolinde_shared/src/utils/int_math.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro {
namespace {

constexpr qint64 kIntMathMax = std::numeric_limits<qint64>::max();
constexpr qint64 kIntMathMin = std::numeric_limits<qint64>::min();

// The order is the column order of the rounding table, which is indexed by position, so the two
// must change together.
constexpr RoundingMode kIntMathModes[] = {RoundingMode::halfAwayFromZero, RoundingMode::halfEven,
                                          RoundingMode::truncate, RoundingMode::ceiling};

// Gives failure messages a readable mode. Leaving out a default case lets the compiler warn when
// an enumerator is added, and the return at the end covers a value outside the enumeration.
const char *intMathModeName(RoundingMode mode) {
  switch (mode) {
    case RoundingMode::halfAwayFromZero:
      return "halfAwayFromZero";
    case RoundingMode::halfEven:
      return "halfEven";
    case RoundingMode::truncate:
      return "truncate";
    case RoundingMode::ceiling:
      return "ceiling";
  }
  return "?";
}

TEST(IntMath, DivisionRoundsBySignAndHalvesInEachMode) {
  struct Case {
    qint64 a, b;
    qint64 halfAway, halfEven, truncate, ceiling;
  };
  // Ceiling moves toward positive infinity, so 7/3 becomes 3 but -7/3 becomes -2. Half-even looks
  // at the neighbours of a tie: 2.5 goes to 2, 3.5 goes to 4, and -0.5 goes to 0.
  const std::vector<Case> cases = {
      {5, 2, 3, 2, 2, 3},        // 2.5
      {-5, 2, -3, -2, -2, -2},   // -2.5
      {7, 2, 4, 4, 3, 4},        // 3.5
      {-7, 2, -4, -4, -3, -3},   // -3.5
      {5, -2, -3, -2, -2, -2},   // the sign may sit on the divisor
      {-5, -2, 3, 2, 2, 3},      //
      {1, 2, 1, 0, 0, 1},        // 0.5
      {-1, 2, -1, 0, 0, 0},      // -0.5
      {7, 3, 2, 2, 2, 3},        // 2.33
      {-7, 3, -2, -2, -2, -2},   // -2.33
      {8, 3, 3, 3, 2, 3},        // 2.67
      {-8, 3, -3, -3, -2, -2},   // -2.67
      {6, 3, 2, 2, 2, 2},        // exact
      {-6, 3, -2, -2, -2, -2},   //
      {0, -7, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const qint64 expected[] = {c.halfAway, c.halfEven, c.truncate, c.ceiling};
    for (int m = 0; m < 4; ++m) {
      const RoundingMode mode = kIntMathModes[m];
      EXPECT_EQ(divRounded(c.a, c.b, mode), expected[m]) << c.a << "/" << c.b << " " << intMathModeName(mode);
      // The same quotient through a product: (a * 10) / (b * 10).
      EXPECT_EQ(mulDiv(c.a, 10, c.b * 10, mode), expected[m]) << c.a << "*10/" << c.b * 10;
    }
  }
}

TEST(IntMath, ProductIsExactBeyondSixtyFourBits) {
  // The product overflows qint64 but the quotient fits.
  EXPECT_EQ(mulDiv(kIntMathMax, kIntMathMax, kIntMathMax, RoundingMode::truncate), kIntMathMax);
  // The quotient is exactly min, so the wide intermediate result has to be narrowed without
  // treating the lowest value as an overflow.
  EXPECT_EQ(mulDiv(kIntMathMin, kIntMathMax, kIntMathMax, RoundingMode::truncate), kIntMathMin);
  // 10^12 paisa at 1,500 per 10,000 (a 15% rate): 1.5e11, the intermediate is 1.5e15.
  EXPECT_EQ(mulDiv(1'000'000'000'000, 1'500, 10'000, RoundingMode::halfAwayFromZero), 150'000'000'000);
  // 2^53 + 1 is where a double would already have lost the last unit.
  EXPECT_EQ(mulDiv(9'007'199'254'740'993, 3, 3, RoundingMode::halfEven), 9'007'199'254'740'993);
  // max / 2 = ...903.5: the half is seen exactly.
  EXPECT_EQ(mulDiv(kIntMathMax, 1, 2, RoundingMode::truncate), 4'611'686'018'427'387'903);
  // The truncated quotient ends in 903, which is odd, so half-even moves up to 904 and here agrees
  // with rounding away from zero.
  EXPECT_EQ(mulDiv(kIntMathMax, 1, 2, RoundingMode::halfEven), 4'611'686'018'427'387'904);
  EXPECT_EQ(mulDiv(kIntMathMax, 1, 2, RoundingMode::halfAwayFromZero), 4'611'686'018'427'387'904);
  // min is -2^63 and divides evenly by two, so ceiling has nothing to adjust.
  EXPECT_EQ(mulDiv(kIntMathMin, 1, 2, RoundingMode::ceiling), kIntMathMin / 2);
}

// The range check applies to the quotient after rounding, so one product can fit in one mode and
// fail in another.
TEST(IntMath, OverflowAndDivisionByZeroGiveNothing) {
  // (2^32 - 1)(2^32 + 1) / 2 = max + 0.5: only truncation stays inside the range.
  const qint64 a = 4'294'967'295;
  // Together the two factors multiply to 2^64 - 1, an odd number, and halving it leaves the tie
  // half a unit above max.
  const qint64 b = 4'294'967'297;
  EXPECT_EQ(mulDiv(a, b, 2, RoundingMode::truncate), kIntMathMax);
  EXPECT_EQ(mulDiv(a, b, 2, RoundingMode::halfAwayFromZero), std::nullopt);
  EXPECT_EQ(mulDiv(a, b, 2, RoundingMode::halfEven), std::nullopt);  // max is odd, so the half goes up
  EXPECT_EQ(mulDiv(a, b, 2, RoundingMode::ceiling), std::nullopt);
  // -max - 0.5 rounds to -max - 1, which is min and fits: the range is not symmetric.
  EXPECT_EQ(mulDiv(-a, b, 2, RoundingMode::halfAwayFromZero), kIntMathMin);
  // Ceiling moves -max - 0.5 up to -max, while rounding away from zero in the check before goes
  // down to min.
  EXPECT_EQ(mulDiv(-a, b, 2, RoundingMode::ceiling), -kIntMathMax);
  // These results do not depend on the mode, because the quotients are exact or have no value at
  // all.
  for (RoundingMode mode : kIntMathModes) {
    EXPECT_EQ(mulDiv(kIntMathMax, 2, 1, mode), std::nullopt) << intMathModeName(mode);
    EXPECT_EQ(mulDiv(kIntMathMin, -1, 1, mode), std::nullopt) << intMathModeName(mode);
    // The true answer is max + 1. Plain C++ division is undefined for this pair, so it must be
    // caught before dividing.
    EXPECT_EQ(divRounded(kIntMathMin, -1, mode), std::nullopt) << intMathModeName(mode);
    EXPECT_EQ(divRounded(kIntMathMin, 1, mode), kIntMathMin) << intMathModeName(mode);
    EXPECT_EQ(mulDiv(1, 1, 0, mode), std::nullopt) << intMathModeName(mode);
    // A zero numerator does not rescue a zero divisor.
    EXPECT_EQ(mulDiv(0, 5, 0, mode), std::nullopt) << intMathModeName(mode);
    EXPECT_EQ(divRounded(7, 0, mode), std::nullopt) << intMathModeName(mode);
  }
}

// The result lies between 0 and |m| - 1 whatever the signs, unlike C++'s %, which follows the sign
// of the dividend.
TEST(IntMath, EuclideanModuloIsNeverNegative) {
  struct Case {
    qint64 a, m, expected;
  };
  // -7 is -3 * 3 + 2, so the answer is 2, and the sign of the divisor makes no difference. Near
  // the limits, min is -2 * max + (max - 1), which gives max - 1, and -1 modulo min is 2^63 - 1,
  // which is max.
  const std::vector<Case> cases = {
      {7, 3, 1},
      {-7, 3, 2},
      {7, -3, 1},
      {-7, -3, 2},
      {-5, 100, 95},
      {-100, 100, 0},
      {125050, 100, 50},
      {0, 5, 0},
      {kIntMathMin, -1, 0},  // C++'s own % is undefined here
      {kIntMathMin, kIntMathMax, kIntMathMax - 1},
      {kIntMathMax, kIntMathMin, kIntMathMax},
      {-1, kIntMathMin, kIntMathMax},
  };
  for (const Case &c : cases) EXPECT_EQ(euclideanMod(c.a, c.m), c.expected) << c.a << " mod " << c.m;
  // No remainder exists for a zero modulus, so the function returns nothing.
  EXPECT_EQ(euclideanMod(5, 0), std::nullopt);
}

}  // namespace
}  // namespace tavro
