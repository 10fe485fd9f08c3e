// Promotions at the counter: for every cart line on its own the engine picks the one promotion that
// gives it the best discount. The cart state writes the result into the line's promotion discount and
// name; the totals subtract it. Pure apart from the time it is given.
#pragma once

#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

namespace tavro {

enum class PromoScopeType { product, category, all };
enum class PromoDiscountType { percent, fixed };
QString toString(PromoScopeType scope);
QString toString(PromoDiscountType type);

// One promotion as the server sends it for the counter.
struct PromotionRule {
  // Tie-break key; "" when absent.
  QString id;
  // Shown on the line and the receipt; "" when absent.
  QString name;
  PromoScopeType scopeType = PromoScopeType::all;
  // The product id or the category the promotion targets.
  std::optional<QString> scopeValue;
  PromoDiscountType discountType = PromoDiscountType::percent;
  // For percent basis points of the line amount (1,000 is 10 %); for fixed paisa off each unit sold.
  qint64 discountValue = 0;
  // Validity, epoch milliseconds, both ends included.
  qint64 startsAt = 0;
  qint64 endsAt = 0;
  // The one branch the promotion is for; none means every branch.
  std::optional<QString> branchId;
  // Higher wins.
  qint64 priority = 0;

  // Reads "id", "name", "scope_type", "scope_value", "discount_type", "discount_value", "starts_at",
  // "ends_at", "branch_id" and "priority". Absent or null texts and numbers take their defaults; numbers
  // are cut to whole numbers. A text key holding another JSON type, or a number key holding a non-number,
  // is an error.
  static Result<PromotionRule, PosJsonError> fromJson(const Json &object);
  // The same keys as fromJson reads, so that a rule kept on the device reads back as it was.
  Json toJson() const;

  // Exactly "fixed" gives fixed; anything else, absent included, percent.
  static PromoDiscountType parseDiscount(const std::optional<QString> &wire);

  bool operator==(const PromotionRule &other) const = default;
};

namespace promotions_detail {

// The field readers of a promotion object, shared with the back office's reading of the same object.
// A text field: absent and null give nothing; another JSON type is an error.
Result<std::optional<QString>, PosJsonError> promoText(const Json &object, std::string_view key);
// A number field cut to a whole number; absent and null give 0; another JSON type is an error.
Result<qint64, PosJsonError> promoNumber(const Json &object, std::string_view key);

}  // namespace promotions_detail

// One cart line as the engine sees it.
struct PromoLineInput {
  QString productId;
  // The product's therapeutic class, else its brand.
  std::optional<QString> category;
  qint64 qty = 0;
  qint64 unitPriceMinor = 0;

  bool operator==(const PromoLineInput &other) const = default;
};

struct PromoLineResult {
  std::optional<QString> promotionId;
  std::optional<QString> promotionName;
  qint64 discountMinor = 0;

  // Discount 0 and neither id nor name.
  static PromoLineResult none() { return {}; }

  bool operator==(const PromoLineResult &other) const = default;
};

// `all` always matches; `product` when the scope value equals the product id; `category` when the scope
// value and the line's category are both present and equal. Exact comparison: case and spaces count.
bool scopeMatches(const PromotionRule &rule, const PromoLineInput &line);

// One result per line, in line order. A rule applies when start ≤ now ≤ end and it names no branch or the
// branch given (the counter gives its own; without one, branch rules never apply). Of the rules that
// match a line and give it a discount of at least 1 paisa, the best is the one of highest priority, then
// the larger discount, then the id that sorts first; its discount is capped at the line's gross amount.
QList<PromoLineResult> evaluatePromotions(const QList<PromoLineInput> &lines, const QList<PromotionRule> &rules,
                                          qint64 nowMs, const std::optional<QString> &branchId = std::nullopt);

}  // namespace tavro
