/*
 * Exercises promotion selection from the server's JSON form to the discount on a cart line. A rule
 * competes for a line when its scope, dates and branch match and its discount comes to at least
 * one paisa. Among those the higher priority wins, then the larger discount, then the lower id, so
 * the outcome does not depend on the order of the list. evaluatePromotions gives one result per
 * line, in line order, with an empty result where nothing applies. The helpers build rules that
 * are valid at a fixed clock, and a test changes just the field it is about.
 */
#include "tavrolinde_mobile/src/pos/promotions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace {

constexpr qint64 kPromoNow = 1765000000000;  // epoch milliseconds

// The window spans one second either side of kPromoNow, and by default the rule covers all
// products and has no branch. A percent value is in hundredths of a percent, a fixed value is
// paisa per unit.
PromotionRule promoRule(const char *id, PromoDiscountType type, qint64 value, qint64 priority = 0,
                        PromoScopeType scope = PromoScopeType::all, std::optional<QString> scopeValue = std::nullopt) {
  PromotionRule rule;
  rule.id = QString::fromUtf8(id);
  rule.name = QStringLiteral("Promo ") + rule.id;
  rule.scopeType = scope;
  rule.scopeValue = std::move(scopeValue);
  rule.discountType = type;
  rule.discountValue = value;
  rule.startsAt = kPromoNow - 1000;
  rule.endsAt = kPromoNow + 1000;
  rule.priority = priority;
  return rule;
}

// Quantity and unit price come first here because the product and category matter to few tests;
// the struct itself takes product, category, quantity, price.
PromoLineInput promoLine(qint64 qty, qint64 price, std::optional<QString> category = std::nullopt,
                         const char *productId = "P1") {
  return PromoLineInput{QString::fromUtf8(productId), std::move(category), qty, price};
}

// The winning rule's id and the discount for one line.
std::pair<std::optional<QString>, qint64> promoBest(const QList<PromotionRule> &rules, const PromoLineInput &line,
                                                    const std::optional<QString> &branch = std::nullopt) {
  // A line that wins nothing still gets a result, so one line in means one result out and front()
  // has an element to read.
  const QList<PromoLineResult> results = evaluatePromotions({line}, rules, kPromoNow, branch);
  EXPECT_EQ(results.size(), 1);
  return {results.front().promotionId, results.front().discountMinor};
}

// Discounts are for the whole line, not per unit. Percentages round once on the line's gross: 3 ×
// 3333 = 9999, and 10 % of that is 999.9, hence 1000. A rule of 0.01 % on 4000 is 0.4 paisa,
// rounds to 0 and drops out before priorities are compared, which is why its priority of 9 does
// not block the rule below it.
TEST(PromotionsEngine, WorkedExamples) {
  using T = PromoDiscountType;
  struct Case {
    const char *what;
    QList<PromotionRule> rules;
    PromoLineInput line;
    // No value means that no rule won; the discount is then 0.
    std::optional<QString> winner;
    qint64 discount;
  };
  const std::vector<Case> cases = {
      {"10 % of 3 x 33.33: round(999.9 paisa)", {promoRule("p10", T::percent, 1000)}, promoLine(3, 3333), "p10", 1000},
      {"fixed 5.00 a unit on 3 x 4.00 is capped at the gross 12.00", {promoRule("f5", T::fixed, 500)},
       promoLine(3, 400), "f5", 1200},
      {"equal priority: the larger discount wins",
       {promoRule("f8", T::fixed, 800), promoRule("f10", T::fixed, 1000)}, promoLine(1, 5000), "f10", 1000},
      {"a higher priority beats larger discounts",
       {promoRule("f8", T::fixed, 800), promoRule("f10", T::fixed, 1000), promoRule("f2", T::fixed, 200, 5)},
       promoLine(1, 5000), "f2", 200},
      {"equal priority and discount: id A beats id B (B first)",
       {promoRule("B", T::fixed, 300), promoRule("A", T::fixed, 300)}, promoLine(1, 5000), "A", 300},
      {"equal priority and discount: id A beats id B (A first)",
       {promoRule("A", T::fixed, 300), promoRule("B", T::fixed, 300)}, promoLine(1, 5000), "A", 300},
      {"ids compare by UTF-16 code units: Z sorts before a",
       {promoRule("a", T::fixed, 300), promoRule("Z", T::fixed, 300)}, promoLine(1, 5000), "Z", 300},
      {"a rule worth less than a paisa is passed over for a smaller priority",
       {promoRule("tiny", T::percent, 1, 9), promoRule("f1", T::fixed, 100)}, promoLine(1, 4000), "f1", 100},
      {"a half paisa rounds up: 5 x 1 paisa at 10 %", {promoRule("p10", T::percent, 1000)}, promoLine(5, 1), "p10",
       1},
      {"quantity 0 gets nothing", {promoRule("p10", T::percent, 1000)}, promoLine(0, 3333), std::nullopt, 0},
      {"price 0 gets nothing", {promoRule("f5", T::fixed, 500)}, promoLine(2, 0), std::nullopt, 0},
      {"a negative value gets nothing", {promoRule("neg", T::fixed, -500)}, promoLine(2, 1000), std::nullopt, 0},
      {"no rules", {}, promoLine(2, 1000), std::nullopt, 0},
      {"a percentage above 100 % is capped at the gross", {promoRule("p150", T::percent, 15000)}, promoLine(2, 1000),
       "p150", 2000},
  };
  for (const Case &c : cases) {
    const auto [winner, discount] = promoBest(c.rules, c.line);
    EXPECT_EQ(winner, c.winner) << c.what;
    EXPECT_EQ(discount, c.discount) << c.what;
  }
}

// Scope values are compared as they stand, with no trimming and no case folding. A product rule
// without a value matches nothing; it does not widen to all products.
TEST(PromotionsEngine, ScopeMatchingIsExact) {
  using S = PromoScopeType;
  const PromotionRule product = promoRule("prod", PromoDiscountType::fixed, 100, 0, S::product, QStringLiteral("P1"));
  const PromotionRule productNoValue = promoRule("prod0", PromoDiscountType::fixed, 100, 0, S::product);
  const PromotionRule category =
      promoRule("cat", PromoDiscountType::fixed, 100, 0, S::category, QStringLiteral("Analgesic"));
  struct Case {
    // Points at the rules declared above, which outlive the table.
    const PromotionRule *rule;
    PromoLineInput line;
    bool matches;
  };
  const std::vector<Case> cases = {
      {&product, promoLine(1, 500), true},
      {&product, promoLine(1, 500, {}, "P2"), false},
      {&product, promoLine(1, 500, {}, "p1"), false},
      {&productNoValue, promoLine(1, 500), false},
      {&category, promoLine(1, 500, QStringLiteral("Analgesic")), true},
      {&category, promoLine(1, 500, QStringLiteral("analgesic")), false},
      {&category, promoLine(1, 500, QStringLiteral("Analgesic ")), false},
      {&category, promoLine(1, 500), false},  // neither therapeutic class nor brand
  };
  for (const Case &c : cases) {
    EXPECT_EQ(scopeMatches(*c.rule, c.line), c.matches) << c.rule->id.toStdString();
    // The same pair goes through the full evaluation, so the engine cannot disagree with
    // scopeMatches. With quantity 1 and a fixed 100, a match is worth exactly 100.
    EXPECT_EQ(promoBest({*c.rule}, c.line).second, c.matches ? 100 : 0) << c.rule->id.toStdString();
  }
}

// Both ends of the window are inclusive: a rule that starts or ends at kPromoNow itself still
// applies, and one millisecond further out it does not.
TEST(PromotionsEngine, ValidityWindowAndBranch) {
  PromotionRule endsNow = promoRule("end", PromoDiscountType::fixed, 100);
  endsNow.endsAt = kPromoNow;
  PromotionRule startsNow = promoRule("start", PromoDiscountType::fixed, 100);
  startsNow.startsAt = kPromoNow;
  PromotionRule startsLater = promoRule("later", PromoDiscountType::fixed, 100);
  startsLater.startsAt = kPromoNow + 1;
  PromotionRule ended = promoRule("ended", PromoDiscountType::fixed, 100);
  ended.endsAt = kPromoNow - 1;
  PromotionRule noWindow = promoRule("none", PromoDiscountType::fixed, 100);
  // Zero is an ordinary timestamp here, not "no limit": an end of 0 lies far before kPromoNow, so
  // the rule has expired.
  noWindow.startsAt = 0;
  noWindow.endsAt = 0;
  PromotionRule branch = promoRule("branch", PromoDiscountType::fixed, 100);
  branch.branchId = QStringLiteral("brn_1");

  const PromoLineInput line = promoLine(1, 500);
  EXPECT_EQ(promoBest({endsNow}, line).second, 100);
  EXPECT_EQ(promoBest({startsNow}, line).second, 100);
  EXPECT_EQ(promoBest({startsLater}, line).second, 0);
  EXPECT_EQ(promoBest({ended}, line).second, 0);
  EXPECT_EQ(promoBest({noWindow}, line).second, 0);
  // At the counter no branch is given, so a branch rule never applies; given its branch it does.
  EXPECT_EQ(promoBest({branch}, line).second, 0);
  EXPECT_EQ(promoBest({branch}, line, QStringLiteral("brn_2")).second, 0);
  EXPECT_EQ(promoBest({branch}, line, QStringLiteral("brn_1")).second, 100);
}

TEST(PromotionsEngine, EachLineGetsItsOwnBestRuleInLineOrder) {
  // On the P2 line the category rule would give 20 % of 4000 = 800, but the product rule has
  // priority 1 and wins with 150 × 4 = 600. The first line has just the category rule, 20 % of
  // 2000 = 400. The last has no category and is product P1, so neither rule fits.
  const QList<PromotionRule> rules = {
      promoRule("cat", PromoDiscountType::percent, 2000, 0, PromoScopeType::category, QStringLiteral("Vitamin")),
      promoRule("prod", PromoDiscountType::fixed, 150, 1, PromoScopeType::product, QStringLiteral("P2")),
  };
  const QList<PromoLineInput> lines = {promoLine(2, 1000, QStringLiteral("Vitamin")),
                                       promoLine(4, 1000, QStringLiteral("Vitamin"), "P2"), promoLine(1, 1000)};
  const QList<PromoLineResult> results = evaluatePromotions(lines, rules, kPromoNow);
  ASSERT_EQ(results.size(), 3);
  EXPECT_EQ(results[0], (PromoLineResult{QStringLiteral("cat"), QStringLiteral("Promo cat"), 400}));
  EXPECT_EQ(results[1], (PromoLineResult{QStringLiteral("prod"), QStringLiteral("Promo prod"), 600}));
  EXPECT_EQ(results[2], PromoLineResult::none());
  // No lines give an empty list, whatever the rules are.
  EXPECT_TRUE(evaluatePromotions({}, rules, kPromoNow).isEmpty());
}

// A missing key and an explicit null both fall back to a default: empty text, 0, or no branch. A
// reader that changes this would turn sparse server records into errors.
TEST(PromotionsRule, ReadsTheServerFormWithItsDefaults) {
  const auto full = PromotionRule::fromJson(Json::parse(R"({"id":"prm_1","name":"Eid 10%","scope_type":"product",
      "scope_value":"P1","discount_type":"fixed","discount_value":500,"starts_at":1000,"ends_at":2000,
      "branch_id":"brn_1","priority":3,"status":"active"})"));
  ASSERT_TRUE(full.isOk());
  PromotionRule expected;
  expected.id = QStringLiteral("prm_1");
  expected.name = QStringLiteral("Eid 10%");
  expected.scopeType = PromoScopeType::product;
  expected.scopeValue = QStringLiteral("P1");
  expected.discountType = PromoDiscountType::fixed;
  expected.discountValue = 500;
  expected.startsAt = 1000;
  expected.endsAt = 2000;
  expected.branchId = QStringLiteral("brn_1");
  expected.priority = 3;
  EXPECT_EQ(full.value(), expected);

  const auto sparse = PromotionRule::fromJson(Json::parse(R"({"id":null,"scope_type":"brand",
      "discount_type":"Fixed","discount_value":12.9,"ends_at":-7.8,"branch_id":null})"));
  ASSERT_TRUE(sparse.isOk());
  EXPECT_EQ(sparse.value().id, QString());
  EXPECT_EQ(sparse.value().name, QString());
  // A scope name that is not recognised falls back to all products, and "Fixed" with a capital is
  // not recognised as fixed, so it reads as percent.
  EXPECT_EQ(sparse.value().scopeType, PromoScopeType::all);
  EXPECT_EQ(sparse.value().discountType, PromoDiscountType::percent);
  // Fractions are cut toward zero, not rounded down: 12.9 gives 12 and −7.8 gives −7.
  EXPECT_EQ(sparse.value().discountValue, 12);
  EXPECT_EQ(sparse.value().startsAt, 0);
  EXPECT_EQ(sparse.value().endsAt, -7);
  EXPECT_FALSE(sparse.value().branchId.has_value());
  EXPECT_EQ(sparse.value().priority, 0);
  EXPECT_EQ(PromotionRule::fromJson(Json::parse(R"({"scope_type":"category"})")).value().scopeType,
            PromoScopeType::category);
}

// Unlike null, a value of the wrong JSON type fails the whole read, and the error names the
// offending key. Numbers are not read out of strings, so "10" is refused. When the document is not
// an object there is no key to name, and it is empty.
TEST(PromotionsRule, WrongJsonTypesAreErrors) {
  const std::vector<std::pair<const char *, const char *>> cases = {
      {R"({"id":5})", "id"},
      {R"({"name":true})", "name"},
      {R"({"scope_value":["P1"]})", "scope_value"},
      {R"({"branch_id":7})", "branch_id"},
      {R"({"discount_value":"10"})", "discount_value"},
      {R"({"priority":{}})", "priority"},
      {R"({"starts_at":false})", "starts_at"},
      {R"([1,2])", ""},
  };
  for (const auto &[text, key] : cases) {
    const auto read = PromotionRule::fromJson(Json::parse(text));
    ASSERT_TRUE(read.isErr()) << text;
    EXPECT_EQ(read.error().key, QString::fromUtf8(key)) << text;
  }
}

}  // namespace
}  // namespace tavro
