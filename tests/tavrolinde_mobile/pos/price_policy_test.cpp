/*
 * Checks the price rules a sale goes through: the MRP floor under a typed price, the reading of
 * typed taka and day texts, the best promotion on one unit, the percentage shown against a
 * compare-at price, and a charge against a credit limit. Amounts are whole paisa in qint64, so the
 * expected values also pin down where rounding happens. An empty optional stands for "no floor",
 * "no refusal" or "text not readable", which is different from 0. The tests share no state; the
 * promotion test builds its rules with a helper that keeps them inside their dates.
 */
#include "tavrolinde_mobile/src/pos/price_policy.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tavro {
namespace {

// A floor exists when four conditions hold together: a whole pack, an MRP above 0, the exact
// lower-case source "tenant", and a vertical other than "virarozi". The first three rows meet them
// all, and the later rows break one condition at a time.
TEST(PricePolicyFloor, ShopSetMrpIsTheFloorOutsidePharmacies) {
  struct Case {
    const char *what;
    bool wholePack;
    qint64 mrp;
    const char *source;
    const char *vertical;
    std::optional<qint64> floor;
  };
  const std::vector<Case> cases = {
      {"supermarket, shop MRP", true, 10000, "tenant", "supermarket", 10000},
      {"gadget, shop MRP", true, 10000, "tenant", "gadget", 10000},
      {"motors, shop MRP", true, 10000, "tenant", "motors", 10000},
      {"catalog MRP", true, 10000, "catalog", "supermarket", std::nullopt},
      {"loose, weighed or sold-unit line", false, 10000, "tenant", "supermarket", std::nullopt},
      {"pharmacy", true, 10000, "tenant", "virarozi", std::nullopt},
      {"no MRP", true, 0, "tenant", "supermarket", std::nullopt},
      {"source in capitals", true, 10000, "Tenant", "supermarket", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mrpPriceFloorMinor(c.wholePack, c.mrp, QString::fromLatin1(c.source), QString::fromLatin1(c.vertical)),
              c.floor)
        << c.what;
  }
}

TEST(PricePolicyFloor, TypedPriceRefusals) {
  // The MRP is fixed at 10000 and the defaults meet the conditions for a floor, so a call that
  // passes just a price is tested against 10000. The extra arguments switch the floor off one
  // condition at a time.
  const auto refusal = [](std::optional<qint64> typed, const char *vertical = "supermarket",
                          const char *source = "tenant", bool wholePack = true) {
    return priceEditRefusal(wholePack, 10000, QString::fromLatin1(source), QString::fromLatin1(vertical), typed);
  };
  // The violation carries the floor first and the typed price second; swapping them would still
  // compile, as both are plain amounts.
  EXPECT_EQ(refusal(9500),
            (PriceEditRefusal{PriceEditRefusalKind::belowFloor, PriceFloorViolation{10000, 9500}}));
  // The floor itself is an allowed price: the comparison is strictly below.
  EXPECT_EQ(refusal(10000), std::nullopt);
  EXPECT_EQ(refusal(10001), std::nullopt);
  EXPECT_EQ(refusal(9500, "supermarket", "catalog"), std::nullopt);
  EXPECT_EQ(refusal(9500, "supermarket", "tenant", false), std::nullopt);
  EXPECT_EQ(refusal(9500, "virarozi"), std::nullopt);
  // An invalid price carries no floor violation. It is decided before the floor: 0 is also below
  // 10000, yet it is reported as invalid, and it stays invalid for "virarozi", where there is no
  // floor at all.
  const PriceEditRefusal invalid{PriceEditRefusalKind::invalid, std::nullopt};
  EXPECT_EQ(refusal(0), invalid);
  EXPECT_EQ(refusal(-100), invalid);
  EXPECT_EQ(refusal(std::nullopt), invalid);
  EXPECT_EQ(refusal(0, "virarozi"), invalid);
  EXPECT_EQ(toString(PriceEditRefusalKind::belowFloor), QStringLiteral("PriceEditRefusalKind.belowFloor"));
}

TEST(PricePolicyInput, TypedTakaReadExactly) {
  struct Case {
    const char *text;
    std::optional<qint64> paisa;
  };
  // Rounding to paisa is half up on the decimal digits: 12.345 taka is 1234.5 paisa and gives
  // 1235, while 0.0049 is 0.49 paisa and gives 0. The sign is judged before rounding, so -0.001 is
  // refused although it would round to 0, but -0.00 is a real zero. The cap refuses a larger
  // amount instead of clamping it.
  const std::vector<Case> cases = {
      {"12.345", 1235},
      {"12", 1200},
      {"1e3", 100000},
      {"  95.5 ", 9550},
      {"0.005", 1},
      {"0.0049", 0},
      {"1.005", 101},  // the decimal text, not its binary neighbour 1.00499…
      {"2.675", 268},
      {".5", 50},
      {"5.", 500},
      {"+7", 700},
      {"1.2E1", 1200},
      {"1250e-2", 1250},
      {"0", 0},
      {"-0", 0},
      {"-0.00", 0},
      {"000012.50", 1250},
      {"1e-400", 0},
      {"10000000000", 1000000000000},  // 10^12 paisa is the cap
      {"10000000000.01", std::nullopt},
      {"1e400", std::nullopt},
      {"-5", std::nullopt},
      {"-0.001", std::nullopt},
      {"12a", std::nullopt},
      {"1,200", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"Infinity", std::nullopt},
      {"NaN", std::nullopt},
      {"১২", std::nullopt},
      {"1 2", std::nullopt},
  };
  // The texts are decoded as UTF-8 so that the Bengali digits arrive as digits and are refused as
  // such, not as stray Latin-1 characters.
  for (const Case &c : cases) EXPECT_EQ(takaInputToPaisa(QString::fromUtf8(c.text)), c.paisa) << c.text;
}

// Days are whole numbers with an optional sign, and surrounding spaces are dropped. The largest
// qint64 is still read, while a number too long for the type is refused and does not saturate.
TEST(PricePolicyInput, TypedDays) {
  struct Case {
    const char *text;
    std::optional<qint64> days;
  };
  const std::vector<Case> cases = {
      {"30", 30},       {" 7 ", 7},           {"-3", -3},
      {"+4", 4},        {"007", 7},           {"", std::nullopt},
      {"  ", std::nullopt}, {"1.5", std::nullopt}, {"30d", std::nullopt},
      {"১০", std::nullopt}, {"-", std::nullopt},   {"99999999999999999999", std::nullopt},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
  };
  for (const Case &c : cases) EXPECT_EQ(daysInputToNumber(QString::fromUtf8(c.text)), c.days) << c.text;
}

// The window from 1'000 to 2'000'000'000'000 contains the test's clock of 1'700'000'000'000, so a
// rule applies unless a test moves its dates. The name is built from the id, which lets an
// expected result tell which rule won.
PromotionRule pricePolicyRule(const QString &id, PromoScopeType scope, std::optional<QString> scopeValue,
                              PromoDiscountType type, qint64 value, qint64 priority = 0) {
  PromotionRule r;
  r.id = id;
  r.name = QStringLiteral("Promo ") + id;
  r.scopeType = scope;
  r.scopeValue = std::move(scopeValue);
  r.discountType = type;
  r.discountValue = value;
  r.startsAt = 1'000;
  r.endsAt = 2'000'000'000'000;
  r.priority = priority;
  return r;
}

TEST(PricePolicyEffective, BestPromotionOnOneUnit) {
  Product p;
  p.id = QStringLiteral("prd_1");
  p.name = QStringLiteral("Napa");
  p.sellingPriceMinor = Money(9000);
  p.brand = QStringLiteral("Beximco");
  const qint64 now = 1'700'000'000'000;

  // Percentages are in hundredths of a percent: 1000 is 10 %, so 9000 × 1000 ÷ 10000 = 900. The
  // result keeps the undiscounted 9000 beside the discount.
  const PromotionRule tenPercent =
      pricePolicyRule(QStringLiteral("A"), PromoScopeType::all, std::nullopt, PromoDiscountType::percent, 1000);
  EXPECT_EQ(effectiveUnitPrice(now, p, {tenPercent}), (EffectiveUnitPrice{9000, 900, QStringLiteral("Promo A")}));
  EXPECT_EQ(effectiveUnitPrice(now, p, {}), (EffectiveUnitPrice{9000, 0, std::nullopt}));

  // The brand is the category when there is no therapeutic class; the class wins when there is one.
  const PromotionRule brandRule = pricePolicyRule(QStringLiteral("B"), PromoScopeType::category,
                                                  QStringLiteral("Beximco"), PromoDiscountType::fixed, 500);
  EXPECT_EQ(effectiveUnitPrice(now, p, {brandRule}).promoDiscountMinor, 500);
  // A copy is changed so that p keeps its brand as category for the checks that follow.
  Product classed = p;
  classed.therapeuticClass = QStringLiteral("Analgesic");
  EXPECT_EQ(effectiveUnitPrice(now, classed, {brandRule}), (EffectiveUnitPrice{9000, 0, std::nullopt}));

  // A fixed discount above the price is capped at it.
  const PromotionRule huge =
      pricePolicyRule(QStringLiteral("C"), PromoScopeType::product, QStringLiteral("prd_1"), PromoDiscountType::fixed, 20000);
  EXPECT_EQ(effectiveUnitPrice(now, p, {huge}), (EffectiveUnitPrice{9000, 9000, QStringLiteral("Promo C")}));

  // A rule outside its dates gives nothing and no name.
  PromotionRule over = tenPercent;
  over.endsAt = now - 1;
  EXPECT_EQ(effectiveUnitPrice(now, p, {over}), (EffectiveUnitPrice{9000, 0, std::nullopt}));
}

// The percentage is taken of the compare-at price and cut down: (15000 − 10000) ÷ 15000 is 33.3 %
// and shows as 33. A compare-at price equal to or below the selling price gives 0, never a
// negative figure.
TEST(PricePolicyCompareAt, WholePercentOff) {
  Product p;
  p.sellingPriceMinor = Money(10000);
  EXPECT_EQ(compareAtPercentOff(p), 0);
  p.compareAtPriceMinor = Money(15000);
  EXPECT_EQ(compareAtPercentOff(p), 33);
  p.compareAtPriceMinor = Money(11800);  // 15.25 % shows as 15
  EXPECT_EQ(compareAtPercentOff(p), 15);
  p.sellingPriceMinor = Money(15000);
  p.compareAtPriceMinor = Money(15000);
  EXPECT_EQ(compareAtPercentOff(p), 0);
  p.sellingPriceMinor = Money(16000);
  EXPECT_EQ(compareAtPercentOff(p), 0);
  p.sellingPriceMinor = Money(1);
  // A compare-at price of 0 must give 0 before any division by it.
  p.compareAtPriceMinor = Money(0);
  EXPECT_EQ(compareAtPercentOff(p), 0);
  // The exact value is a hair under 100 %, so cutting down gives 99 where rounding to nearest
  // would claim 100.
  p.compareAtPriceMinor = Money(std::numeric_limits<qint64>::max());
  EXPECT_EQ(compareAtPercentOff(p), 99);  // no overflow on the way
}

// A negative balance is money the customer owes, and a charge is subtracted: −20000 − 80001 =
// −100001, one paisa past a limit of 100000. overByMinor() follows from the balance and the limit
// alone, so a charge of 0 on a balance of −500000 reports 400000 while overLimit stays false.
TEST(PricePolicyOnAccount, ChargeAgainstCreditLimit) {
  struct Case {
    const char *what;
    qint64 balance;
    qint64 amount;
    qint64 limit;
    qint64 after;
    bool over;
    qint64 overBy;
  };
  const std::vector<Case> cases = {
      {"no balance, over by 200.00", 0, 120000, 100000, -120000, true, 20000},
      {"in the customer's favour", 500000, 100000, 0, 400000, false, 0},
      {"charge 0 never over", -500000, 0, 100000, -500000, false, 400000},
      {"exactly at the limit", -20000, 80000, 100000, -100000, false, 0},
      {"one paisa over", -20000, 80001, 100000, -100001, true, 1},
      {"already owes", -90000, 20000, 100000, -110000, true, 10000},
      {"limit 0 and owes", 0, 1, 0, -1, true, 1},
  };
  for (const Case &c : cases) {
    const OnAccountEval eval = evaluateOnAccount(c.balance, c.amount, true, c.limit);
    EXPECT_EQ(eval.balanceAfterMinor, c.after) << c.what;
    EXPECT_EQ(eval.creditLimitMinor, c.limit) << c.what;
    EXPECT_EQ(eval.overLimit, c.over) << c.what;
    EXPECT_EQ(eval.overByMinor(), c.overBy) << c.what;
    EXPECT_TRUE(eval.fresh) << c.what;
  }
  EXPECT_FALSE(evaluateOnAccount(0, 100, false, 0).fresh);
  // The extremes saturate instead of wrapping into a credit.
  const OnAccountEval extreme = evaluateOnAccount(std::numeric_limits<qint64>::min(), 1, true, 0);
  EXPECT_EQ(extreme.balanceAfterMinor, std::numeric_limits<qint64>::min());
  EXPECT_TRUE(extreme.overLimit);
  // The debt here is the smallest qint64, whose negation does not fit the type, so the excess
  // stops at the largest value.
  EXPECT_EQ(extreme.overByMinor(), std::numeric_limits<qint64>::max());
}

}  // namespace
}  // namespace tavro
