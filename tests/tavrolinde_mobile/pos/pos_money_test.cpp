/*
 * Checks the till's money arithmetic with fixed amounts and, for promotions and weights, against
 * the same rule in floating point over a million seeded cases each. Amounts are whole paisa, rates
 * are in basis points, where 10,000 is 100 %, and weights are in thousandths of the unit.
 * Promotion and weight results round halves away from zero, while VAT is cut toward zero.
 */
#include "tavrolinde_mobile/src/pos/pos_money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tavro {
namespace {

constexpr qint64 kPosMoneyMax = std::numeric_limits<qint64>::max();
constexpr qint64 kPosMoneyMin = std::numeric_limits<qint64>::min();

// The promotion rule as written: gross × value ÷ 10,000 in floating point, rounded half away from zero.
qint64 promoPercentAsFloatingRule(qint64 gross, qint64 bps) {
  // Converting before multiplying keeps the product from overflowing qint64. Above 2^53 the
  // product is itself rounded, and that rounding is part of the rule.
  return std::llround(double(gross) * double(bps) / 10000.0);
}

TEST(PosMoneyPromo, IntegerResultEqualsTheFloatingRuleOverAMillionSeededCases) {
  // The fixed seed repeats the same cases on each run with one standard library; the distributions
  // may map the numbers differently in another.
  std::mt19937_64 random(20260515);
  // Every real cart: prices up to 10 lakh taka, up to 10,000 units, rates up to 100 %; then amounts up to
  // the 10^12 paisa cap, where the product passes 2^53 and the floating quotient decides.
  std::uniform_int_distribution<qint64> realisticPrice(1, 100000000);
  std::uniform_int_distribution<qint64> realisticQty(1, 10000);
  std::uniform_int_distribution<qint64> bps(1, 10000);
  std::uniform_int_distribution<qint64> capped(1, 1000000000000LL);
  std::uniform_int_distribution<qint64> tieQuotient(0, 1000000000);
  int mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    qint64 gross = 0;
    qint64 value = bps(random);
    switch (i % 4) {
      case 0:
      case 1: {
        const qint64 qty = realisticQty(random);
        // Makes the gross an exact multiple of the quantity: a drawn price of 1000 with 3 units
        // gives 3 x 334 = 1002.
        gross = qty * (realisticPrice(random) / qty + 1);
        break;
      }
      case 2:
        gross = capped(random);
        break;
      case 3: {
        // An exact half paisa: gross × value = (2k + 1) × 5,000 with value = 5,000 or 1,000 or 200.
        static constexpr qint64 kTieValues[] = {5000, 1000, 200, 40, 8};
        // Of every four rounds one lands here, and as 4 and 5 share no factor, all five values
        // come up in turn.
        value = kTieValues[i % 5];
        // For a value of 200 the gross is an odd number times 25, so gross x value / 10000 always
        // ends in exactly one half.
        gross = (2 * tieQuotient(random) + 1) * (5000 / value);
        break;
      }
    }
    const qint64 got = promoPercentDiscountMinor(gross, value);
    const qint64 want = promoPercentAsFloatingRule(gross, value);
    // The counter moves only on a mismatch, and after ten the details stop while the total keeps
    // counting.
    if (got != want && ++mismatches <= 10) ADD_FAILURE() << gross << " x " << value << ": " << got << " vs " << want;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(PosMoneyPromo, AroundTheExactDoubleLimit) {
  const qint64 limit = qint64(1) << 53;
  // Times 10000, the second gross stays just under 2^53 and the third passes it, so the change of
  // method is tested from both sides.
  for (qint64 gross : {limit / 10000 - 1, limit / 10000, limit / 10000 + 1, limit / 9999, limit}) {
    for (qint64 value : {qint64(1), qint64(9999), qint64(10000), qint64(10001)}) {
      EXPECT_EQ(promoPercentDiscountMinor(gross, value), promoPercentAsFloatingRule(gross, value))
          << gross << " x " << value;
    }
  }
  // Beyond 2^53 the floating quotient is not the exact one, and the rule's own result is kept: the exact
  // quotient 899,910,000,005,000.4999 would round down.
  EXPECT_EQ(promoPercentDiscountMinor(900000000005001LL, 9999), 899910000005001LL);
  EXPECT_EQ(promoPercentDiscountMinor(900000000005001LL, 9999),
            promoPercentAsFloatingRule(900000000005001LL, 9999));
  // The result does not fit and stops at the maximum. The floating rule is no reference here, as
  // llround has no defined result outside its range.
  EXPECT_EQ(promoPercentDiscountMinor(kPosMoneyMax, kPosMoneyMax), kPosMoneyMax);
  EXPECT_EQ(promoPercentDiscountMinor(9999, 1000), 1000);
  EXPECT_EQ(promoPercentDiscountMinor(5, 1000), 1);
  EXPECT_EQ(promoPercentDiscountMinor(4, 1000), 0);
}

TEST(PosMoneyWeight, HalvesGoAwayFromZeroAndMatchTheFloatingQuotient) {
  struct Case {
    qint64 milli, rate, expected;
  };
  // 333 x 1500 / 1000 = 499.5 becomes 500, while 0.499 becomes 0. A negative weight gives 0.
  const std::vector<Case> cases = {
      {333, 1000, 333}, {333, 1500, 500}, {750, 12000, 9000}, {1250, 30000, 37500},
      {1, 499, 0},      {1, 500, 1},      {0, 30000, 0},      {1250, 0, 0},
      {-5, 100, 0},     {kPosMoneyMax, kPosMoneyMax, kPosMoneyMax},
  };
  for (const Case &c : cases) EXPECT_EQ(weightLineNetMinor(c.milli, c.rate), c.expected) << c.milli << " x " << c.rate;

  std::mt19937_64 random(4711);
  std::uniform_int_distribution<qint64> milli(1, 100000000);
  // The largest product is 10^8 x 9 x 10^7 = 9 x 10^15, just below 2^53, so the product in double
  // is exact.
  std::uniform_int_distribution<qint64> rate(1, 90000000);
  int mismatches = 0;
  for (int i = 0; i < 1000000; ++i) {
    const qint64 q = milli(random);
    const qint64 r = rate(random);
    const qint64 want = std::llround(double(q) * double(r) / 1000.0);
    const qint64 got = weightLineNetMinor(q, r);
    if (got != want && ++mismatches <= 10) ADD_FAILURE() << q << " x " << r << ": " << got << " vs " << want;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(PosMoneyVat, TruncatesAndNeverWraps) {
  // 1999 x 500 / 10000 = 99.95 is cut to 99.
  EXPECT_EQ(vatOfLineMinor(1999, 500), 99);
  EXPECT_EQ(vatOfLineMinor(-1999, 500), -99);  // toward zero
  EXPECT_EQ(vatOfLineMinor(kPosMoneyMax, 20000), kPosMoneyMax);
  EXPECT_EQ(vatOfLineMinor(kPosMoneyMax, -20000), kPosMoneyMin);
  // VAT shrinks with the share of the net left after the discount: 2500 x 27000 / 30000 = 2250. A
  // net of 0 has to be caught before the division and gives 0.
  EXPECT_EQ(vatAfterDiscountsMinor(2500, 30000, 3000), 2250);
  EXPECT_EQ(vatAfterDiscountsMinor(98, 666, 1), 97);
  EXPECT_EQ(vatAfterDiscountsMinor(100, 1000, 1300), 0);  // never negative
  EXPECT_EQ(vatAfterDiscountsMinor(100, 0, 10), 0);
  // The product of two large amounts is taken in 128 bits: 3e12 × 2.9e12 / 3e12.
  EXPECT_EQ(vatAfterDiscountsMinor(3000000000000LL, 3000000000000LL, 100000000000LL), 2900000000000LL);
}

TEST(PosMoneyHelpers, SaturationAndSmallRules) {
  EXPECT_EQ(addMinor(kPosMoneyMax, 1), kPosMoneyMax);
  EXPECT_EQ(subMinor(kPosMoneyMin, 1), kPosMoneyMin);
  EXPECT_EQ(mulMinor(kPosMoneyMax, -2), kPosMoneyMin);
  EXPECT_EQ(mulMinor(3, 1250), 3750);
  EXPECT_EQ(changeDueMinor(100000, 87000), 13000);
  EXPECT_EQ(changeDueMinor(50000, 87000), 0);
  EXPECT_EQ(changeDueMinor(kPosMoneyMax, kPosMoneyMin), qint64(1) << 31);
  // 10001 over 3 months is 3333.67 and becomes 3334, so three payments cover the whole sum.
  EXPECT_EQ(emiMonthlyMinor(10001, 0, 3), 3334);
  EXPECT_EQ(emiMonthlyMinor(kPosMoneyMax, 0, 1), kPosMoneyMax);
  EXPECT_EQ(loosePriceMinor(1000, 3), 333);
  // A pack factor of 0 leaves the price as it is instead of dividing by zero.
  EXPECT_EQ(loosePriceMinor(1000, 0), 1000);
  EXPECT_EQ(loosePriceMinor(-1000, 3), -333);
  EXPECT_EQ(percentTenths(100, 300), 333);
  // 201 of 400 is 50.25 %, or 502.5 tenths, and the half goes away from zero to 503.
  EXPECT_EQ(percentTenths(201, 400), 503);
  EXPECT_EQ(percentTenths(-201, 400), -503);
  EXPECT_EQ(percentTenths(5, 0), 0);
}

}  // namespace
}  // namespace tavro
