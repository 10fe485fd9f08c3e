#include "tavrolinde_mobile/src/pos/scale_barcode.h"

#include "tavrolinde_mobile/src/labels/label_code.h"
#include "tavrolinde_shared/src/utils/int_math.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

QString toString(ScaleValueMode mode) {
  return mode == ScaleValueMode::price ? QStringLiteral("ScaleValueMode.price")
                                       : QStringLiteral("ScaleValueMode.weight");
}

std::optional<ScaleValueMode> modeForScalePrefix(QStringView twoDigits) {
  if (twoDigits.size() != 2 || twoDigits[0] != u'2' || !isAsciiDigit(twoDigits[1])) return std::nullopt;
  return twoDigits[1].unicode() <= u'4' ? ScaleValueMode::price : ScaleValueMode::weight;
}

bool ean13CheckDigitValid(QStringView text) {
  if (text.size() != 13 || !isAllAsciiDigits(text)) return false;
  return text[12].unicode() - u'0' == ean13CheckDigit(text.left(12));
}

std::optional<ScaleBarcodeParse> parseScaleBarcode(QStringView text) {
  const QString t = trimText(text);
  if (t.size() != 13 || !isAllAsciiDigits(t)) return std::nullopt;
  const std::optional<ScaleValueMode> mode = modeForScalePrefix(QStringView(t).left(2));
  if (!mode) return std::nullopt;
  if (!ean13CheckDigitValid(t)) return std::nullopt;
  const qint64 value = t.mid(7, 5).toLongLong();
  if (value == 0) return std::nullopt;
  return ScaleBarcodeParse{t.mid(2, 5), *mode, value};
}

std::optional<qint64> scaleQtyMilliFor(const ScaleBarcodeParse &parse, const Product &product) {
  if (!product.isWeightSold()) return std::nullopt;
  if (parse.mode == ScaleValueMode::weight) return parse.value;
  const qint64 pricePerUnit = product.pricePerUomMinor.value_or(0);
  if (pricePerUnit <= 0) return std::nullopt;
  // value × 1000 ÷ price, halves away from zero. The label value is below 10^5, so the exact quotient
  // rounds to the same whole number as the floating-point one: a true quotient that is not a half lies
  // at least 1 ÷ (2 × price) from the nearest half, far more than the floating error of such a quotient.
  const std::optional<qint64> qty = mulDiv(parse.value, 1000, pricePerUnit, RoundingMode::halfAwayFromZero);
  if (!qty || *qty <= 0) return std::nullopt;
  return qty;
}

QStringList pluLookupKeys(const QString &plu) {
  qsizetype zeros = 0;
  while (zeros < plu.size() && plu[zeros] == u'0') ++zeros;
  const QString rest = plu.mid(zeros);
  if (!rest.isEmpty() && rest != plu) return {plu, rest};
  return {plu};
}

}  // namespace tavro
