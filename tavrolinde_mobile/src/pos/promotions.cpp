/*
 * Reads promotion rules from JSON, writes them back, and picks at most one rule for each cart
 * line. An evaluation first filters the rules by time and branch, once for all lines, then tests
 * each remaining rule against each line for scope, discount and rank. Lines do not influence each
 * other, and nothing is kept after the call. Reading stops at the first field of a wrong type,
 * while an unknown scope or discount text falls back to a default.
 */
#include "tavrolinde_mobile/src/pos/promotions.h"

#include "tavrolinde_mobile/src/pos/pos_money.h"

namespace tavro {

namespace promotions_detail {

// What is fixed for one evaluation.
struct PromoCtx {
  qint64 nowMs = 0;
  std::optional<QString> branchId;
};

bool ruleIsEligible(const PromotionRule &rule, const PromoCtx &ctx) {
  if (rule.startsAt > ctx.nowMs || ctx.nowMs > rule.endsAt) return false;
  if (!rule.branchId) return true;
  // A rule bound to a branch needs a known branch to compare with; without one it is not eligible.
  return ctx.branchId && *rule.branchId == *ctx.branchId;
}

qint64 discountOf(const PromotionRule &rule, qint64 qty, qint64 grossMinor) {
  if (rule.discountValue <= 0 || grossMinor <= 0) return 0;
  // The gross already contains the quantity, so only the fixed branch multiplies by it: 1,000
  // basis points on 25,000 give 2,500, and a fixed 500 on 3 units gives 1,500.
  if (rule.discountType == PromoDiscountType::percent) return promoPercentDiscountMinor(grossMinor, rule.discountValue);
  return mulMinor(rule.discountValue, qty);
}

// Whether `candidate` with its discount beats the best so far.
bool beats(const PromotionRule &candidate, qint64 candidateDiscount, const PromotionRule &best, qint64 bestDiscount) {
  // Priority outranks the amount: a rule of priority 5 giving 100 paisa beats one of priority 1
  // giving 10,000.
  if (candidate.priority != best.priority) return candidate.priority > best.priority;
  if (candidateDiscount != bestDiscount) return candidateDiscount > bestDiscount;
  // Makes the choice independent of the order of the rules, unless two tied rules also share an
  // id; then the earlier one stays.
  return candidate.id < best.id;  // UTF-16 code-unit order
}

// A text field: absent and null give nothing; another JSON type is an error.
Result<std::optional<QString>, PosJsonError> promoText(const Json &object, std::string_view key) {
  const JsonField<QString> field = readNullableString(object, key);
  if (field.isWrongType()) return Err(PosJsonError::wrongType(key, QStringLiteral("a text")));
  return Ok(field.asOptional());
}

// A number field cut to a whole number; absent and null give 0.
Result<qint64, PosJsonError> promoNumber(const Json &object, std::string_view key) {
  const JsonField<qint64> field = readNullableWholeNumber(object, key);
  if (field.isWrongType()) return Err(PosJsonError::wrongType(key, QStringLiteral("a number")));
  return Ok(field.asOptional().value_or(0));
}

}  // namespace promotions_detail

QString toString(PromoScopeType scope) {
  switch (scope) {
    case PromoScopeType::product:
      return QStringLiteral("PromoScopeType.product");
    case PromoScopeType::category:
      return QStringLiteral("PromoScopeType.category");
    case PromoScopeType::all:
      return QStringLiteral("PromoScopeType.all");
  }
  return {};
}

QString toString(PromoDiscountType type) {
  switch (type) {
    case PromoDiscountType::percent:
      return QStringLiteral("PromoDiscountType.percent");
    case PromoDiscountType::fixed:
      return QStringLiteral("PromoDiscountType.fixed");
  }
  return {};
}

Json PromotionRule::toJson() const {
  // An absent text is written as null, which promoText reads back as absent.
  const auto wire = [](const std::optional<QString> &text) { return text ? Json(utf8FromQString(*text)) : Json(); };
  Json object = Json::object();
  object["id"] = utf8FromQString(id);
  object["name"] = utf8FromQString(name);
  object["scope_type"] = scopeType == PromoScopeType::product ? "product" : scopeType == PromoScopeType::category ? "category" : "all";
  object["scope_value"] = wire(scopeValue);
  object["discount_type"] = discountType == PromoDiscountType::fixed ? "fixed" : "percent";
  object["discount_value"] = discountValue;
  object["starts_at"] = startsAt;
  object["ends_at"] = endsAt;
  object["branch_id"] = wire(branchId);
  object["priority"] = priority;
  return object;
}

PromoDiscountType PromotionRule::parseDiscount(const std::optional<QString> &wire) {
  return wire && *wire == QLatin1String("fixed") ? PromoDiscountType::fixed : PromoDiscountType::percent;
}

Result<PromotionRule, PosJsonError> PromotionRule::fromJson(const Json &object) {
  using namespace promotions_detail;
  // The key is empty because the error concerns the whole value, not one field.
  if (!object.is_object()) return Err(PosJsonError::wrongType({}, QStringLiteral("an object")));
  PromotionRule rule;
  std::optional<QString> scopeType;
  std::optional<QString> discountType;
  struct TextKey {
    std::string_view key;
    std::optional<QString> *target;
  };
  std::optional<QString> id;
  std::optional<QString> name;
  // Pairs each key with the place its text goes. Scope value and branch are written straight into
  // the rule, where absence has a meaning of its own; the others go through locals because they
  // still need a default or a mapping.
  const TextKey texts[] = {{"id", &id},
                           {"name", &name},
                           {"scope_type", &scopeType},
                           {"scope_value", &rule.scopeValue},
                           {"discount_type", &discountType},
                           {"branch_id", &rule.branchId}};
  for (const TextKey &text : texts) {
    // Texts are read before numbers, so when several fields have a wrong type the error names the
    // first in table order.
    auto read = promoText(object, text.key);
    if (read.isErr()) return Err(read.error());
    *text.target = read.value();
  }
  struct NumberKey {
    std::string_view key;
    qint64 *target;
  };
  const NumberKey numbers[] = {{"discount_value", &rule.discountValue},
                               {"starts_at", &rule.startsAt},
                               {"ends_at", &rule.endsAt},
                               {"priority", &rule.priority}};
  for (const NumberKey &number : numbers) {
    auto read = promoNumber(object, number.key);
    if (read.isErr()) return Err(read.error());
    *number.target = read.value();
  }
  rule.id = id.value_or(QString());
  rule.name = name.value_or(QString());
  // Compared exactly, case included. Any other text, or none, ends as all, and such a rule matches
  // every line.
  if (scopeType == QLatin1String("product")) {
    rule.scopeType = PromoScopeType::product;
  } else if (scopeType == QLatin1String("category")) {
    rule.scopeType = PromoScopeType::category;
  } else {
    rule.scopeType = PromoScopeType::all;
  }
  rule.discountType = parseDiscount(discountType);
  return Ok(std::move(rule));
}

bool scopeMatches(const PromotionRule &rule, const PromoLineInput &line) {
  switch (rule.scopeType) {
    case PromoScopeType::all:
      return true;
    case PromoScopeType::product:
      // A product or category rule without a scope value matches no line.
      return rule.scopeValue && *rule.scopeValue == line.productId;
    case PromoScopeType::category:
      return rule.scopeValue && line.category && *rule.scopeValue == *line.category;
  }
  return false;
}

QList<PromoLineResult> evaluatePromotions(const QList<PromoLineInput> &lines, const QList<PromotionRule> &rules,
                                          qint64 nowMs, const std::optional<QString> &branchId) {
  using namespace promotions_detail;
  const PromoCtx ctx{nowMs, branchId};
  // Holds pointers into `rules`, which must stay unchanged until the loops below are done.
  QList<const PromotionRule *> eligible;
  for (const PromotionRule &rule : rules) {
    if (ruleIsEligible(rule, ctx)) eligible.append(&rule);
  }

  QList<PromoLineResult> results;
  results.reserve(lines.size());
  for (const PromoLineInput &line : lines) {
    const qint64 gross = mulMinor(line.qty, line.unitPriceMinor);
    const PromotionRule *best = nullptr;
    qint64 bestDiscount = 0;
    for (const PromotionRule *rule : eligible) {
      if (!scopeMatches(*rule, line)) continue;
      const qint64 discount = discountOf(*rule, line.qty, gross);
      // Has to come before the ranking, or a high-priority rule worth nothing would shut out a
      // lower one that gives a discount: 1 basis point of 400 paisa rounds to 0 and is passed
      // over.
      if (discount < 1) continue;
      // Ranks the discounts before they are capped: on a gross of 500, a fixed 800 beats a fixed
      // 600 of the same priority, though either would end as 500.
      if (!best || beats(*rule, discount, *best, bestDiscount)) {
        best = rule;
        bestDiscount = discount;
      }
    }
    if (!best) {
      // A line without a promotion still gets an entry, so that results and lines share their
      // indexes.
      results.append(PromoLineResult::none());
      continue;
    }
    // A best rule exists only when the gross is above 0, so the capped discount lies between 1 and
    // the gross.
    results.append(PromoLineResult{best->id, best->name, qMin(bestDiscount, gross)});
  }
  return results;
}

}  // namespace tavro
