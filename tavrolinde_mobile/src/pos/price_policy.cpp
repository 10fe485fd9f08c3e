/*
 * Works out in whole paisa what a typed price, a promotion, a compare-at price and an on-account
 * charge come to, and keeps no state between calls. Typed taka passes a grammar check and is then
 * converted digit by digit, so no floating-point step can shift a paisa. The refusal check takes
 * an optional price, treats a missing one like a price of 0, and asks the floor rule only for a
 * price above 0. The promoted unit price comes from running the promotion engine on a line of one
 * unit. Balance differences use the saturating helpers and so cannot wrap.
 */
#include "tavrolinde_mobile/src/pos/price_policy.h"

#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>

namespace tavro {

namespace price_policy_detail {

// Typed amounts above this are refused rather than carried.
constexpr qint64 kTypedAmountCapMinor = 1'000'000'000'000;

// Reads the exponent digits, holding the value far enough out that no amount can come back in range.
qint64 readExponent(QStringView digits, bool negative) {
  qint64 e = 0;
  for (QChar c : digits) {
    // The cap is applied at every digit, so e × 10 + 9 stays near ten million and cannot overflow,
    // however many digits are typed.
    e = std::min<qint64>(e * 10 + (c.unicode() - u'0'), 1'000'000);
  }
  return negative ? -e : e;
}

// The number written in `t` (already known to follow the decimal grammar) times 100, rounded half away
// from zero, or none when it is negative or above the cap.
std::optional<qint64> decimalTimesHundred(QStringView t) {
  qsizetype i = 0;
  bool negative = false;
  if (t[i] == u'+' || t[i] == u'-') negative = t[i++] == u'-';
  QString digits;
  qint64 fractionDigits = 0;
  while (i < t.size() && isAsciiDigit(t[i])) digits.append(t[i++]);
  if (i < t.size() && t[i] == u'.') {
    ++i;
    while (i < t.size() && isAsciiDigit(t[i])) {
      digits.append(t[i++]);
      ++fractionDigits;
    }
  }
  qint64 exponent = 0;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    bool negativeExponent = false;
    // Reads t[i] without a length check, relying on the grammar having refused a text that ends at
    // the e.
    if (t[i] == u'+' || t[i] == u'-') negativeExponent = t[i++] == u'-';
    exponent = readExponent(t.mid(i), negativeExponent);
  }
  // Leading zeros carry nothing.
  qsizetype first = 0;
  while (first < digits.size() && digits[first] == u'0') ++first;
  const QString significant = digits.mid(first);
  if (significant.isEmpty()) return 0;  // zero, "-0" included
  if (negative) return std::nullopt;

  // value × 100 = significant × 10^shift
  const qint64 shift = exponent - fractionDigits + 2;
  // "12.345" leaves 12345 with shift −1, so intDigits is 4: the loop builds 1234 and the dropped 5
  // rounds it up to 1235. "1e3" has shift 5 and intDigits 6, and the loop pads with zeros to
  // 100000.
  const qint64 intDigits = qint64(significant.size()) + shift;  // digits before the point of value × 100
  // Also limits the loop below to 13 rounds, whatever the exponent.
  if (intDigits > 13) return std::nullopt;                      // at least 10^13
  // Exactly 0 has to go on: "0.005" skips the loop and its 5 still rounds up to 1 paisa.
  if (intDigits < 0) return 0;                                  // below 0.1 paisa
  __int128 whole = 0;
  for (qint64 k = 0; k < intDigits; ++k) {
    const int d = k < significant.size() ? significant[k].unicode() - u'0' : 0;
    whole = whole * 10 + d;
  }
  // The first dropped digit settles the rounding, since 5 or more there means at least half a
  // paisa. Negative amounts have already left, so adding 1 is away from zero.
  if (intDigits < significant.size() && significant[intDigits].unicode() >= u'5') whole += 1;
  if (whole > kTypedAmountCapMinor) return std::nullopt;
  return qint64(whole);
}

}  // namespace price_policy_detail

QString toString(PriceEditRefusalKind kind) {
  return kind == PriceEditRefusalKind::belowFloor ? QStringLiteral("PriceEditRefusalKind.belowFloor")
                                                  : QStringLiteral("PriceEditRefusalKind.invalid");
}

qint64 OnAccountEval::overByMinor() const {
  // Looks at the balance alone, so it can be above 0 while overLimit is false, as after a charge
  // of 0. A balance of −1500 with a limit of 1000 gives 500.
  const qint64 due = balanceAfterMinor < 0 ? subMinor(0, balanceAfterMinor) : 0;
  const qint64 over = subMinor(due, creditLimitMinor);
  return over > 0 ? over : 0;
}

std::optional<qint64> mrpPriceFloorMinor(bool isWholePackPrice, qint64 mrpMinor, QStringView mrpSource,
                                         QStringView verticalWireName) {
  if (verticalWireName != u"virarozi" && isWholePackPrice && mrpSource == u"tenant" && mrpMinor > 0) return mrpMinor;
  return std::nullopt;
}

std::optional<PriceEditRefusal> priceEditRefusal(bool isWholePackPrice, qint64 mrpMinor, QStringView mrpSource,
                                                 QStringView verticalWireName, std::optional<qint64> typedMinor) {
  // Comes first so that the price can be dereferenced below.
  if (!typedMinor || *typedMinor <= 0) return PriceEditRefusal{PriceEditRefusalKind::invalid, std::nullopt};
  const std::optional<qint64> floor = mrpPriceFloorMinor(isWholePackPrice, mrpMinor, mrpSource, verticalWireName);
  if (floor && *typedMinor < *floor) {
    return PriceEditRefusal{PriceEditRefusalKind::belowFloor, PriceFloorViolation{*floor, *typedMinor}};
  }
  return std::nullopt;
}

std::optional<qint64> takaInputToPaisa(QStringView text) {
  const QString t = trimText(text);
  if (t.isEmpty() || !isDecimalNumberText(t)) return std::nullopt;
  return price_policy_detail::decimalTimesHundred(t);
}

std::optional<qint64> daysInputToNumber(QStringView text) {
  const QString t = trimText(text);
  if (t.isEmpty()) return std::nullopt;
  const QStringView digits = (t[0] == u'+' || t[0] == u'-') ? QStringView(t).mid(1) : QStringView(t);
  if (!isAllAsciiDigits(digits)) return std::nullopt;
  bool ok = false;
  // Digits alone may still be too many for a qint64; that gives none, not a wrapped number. A
  // minus is kept, so "-7" gives −7 and a caller that needs 0 or more must test for it.
  const qint64 value = t.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

EffectiveUnitPrice effectiveUnitPrice(qint64 nowMs, const Product &product, const QList<PromotionRule> &rules) {
  const qint64 list = product.sellingPriceMinor.minor();
  if (rules.isEmpty()) return EffectiveUnitPrice{list, 0, std::nullopt};
  // With quantity 1 the line's gross is the list price, so the engine's discount is already per
  // unit.
  const PromoLineInput input{product.id, product.therapeuticClass ? product.therapeuticClass : product.brand, 1, list};
  const QList<PromoLineResult> results = evaluatePromotions({input}, rules, nowMs);
  qint64 discount = results.isEmpty() ? 0 : results.first().discountMinor;
  if (discount < 0) discount = 0;
  std::optional<QString> name;
  if (discount >= 1) name = results.first().promotionName;
  // Keeps the discount from exceeding the list price, and at 0 when that price is negative.
  discount = std::min(discount, std::max<qint64>(list, 0));
  return EffectiveUnitPrice{list, discount, name};
}

qint64 compareAtPercentOff(const Product &product) {
  if (!product.compareAtPriceMinor) return 0;
  const qint64 compareAt = product.compareAtPriceMinor->minor();
  const qint64 selling = product.sellingPriceMinor.minor();
  if (compareAt <= 0 || selling >= compareAt) return 0;
  // Both prices are known to differ and the divisor to be above 0 here. 15000 against 10000 gives
  // 5000 × 100 ÷ 15000 = 33; a cut of less than one percent gives 0.
  return saturateMinor((__int128(compareAt) - selling) * 100 / compareAt);
}

OnAccountEval evaluateOnAccount(qint64 currentBalanceMinor, qint64 amountMinor, bool fresh, qint64 creditLimitMinor) {
  const qint64 after = subMinor(currentBalanceMinor, amountMinor);
  const qint64 due = after < 0 ? subMinor(0, after) : 0;
  // A charge of 0 or less is never over, even for a customer already past the limit. From −300,
  // charging 500 leaves a due of 800: within a limit of 800, over one of 799.
  const bool over = amountMinor > 0 && due > creditLimitMinor;
  return OnAccountEval{after, creditLimitMinor, over, fresh};
}

}  // namespace tavro
