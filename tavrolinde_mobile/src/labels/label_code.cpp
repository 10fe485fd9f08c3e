/*
 * Turns a label payload value into its printed text and back, and checks the digit and character
 * rules that labels and scans share. The named builders fill the fields that each kind uses;
 * encodeLabelCode throws when one of them is missing, while parseLabelCode answers with a raw code
 * instead. Both directions rely on the same prefix and one-letter tags, so a change to the written
 * form has to be made in both.
 */
#include "tavrolinde_mobile/src/labels/label_code.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <stdexcept>

namespace tavro {

namespace label_code_detail {

const QString kPrefix = QStringLiteral("pos1|");

LabelCode rawOf(const QString &trimmed) { return LabelCode::raw(trimmed); }

// Weights 1, 3, 1, 3 … from the left over twelve digits already known to be ASCII.
int checkDigitOfTwelve(QStringView digits) {
  // Reads twelve characters without checking them, so the caller must have tested length and
  // digits; a longer text is accepted and its tail ignored. For 123456789012 the plain digits add
  // up to 26 and the tripled ones to 66, so the sum is 92 and the check digit 8.
  int sum = 0;
  for (qsizetype i = 0; i < 12; ++i) {
    const int d = digits[i].unicode() - u'0';
    sum += (i % 2 == 0) ? d : 3 * d;
  }
  // The outer remainder turns the 10 that a sum ending in 0 would give into 0, keeping the result
  // a single digit.
  return (10 - sum % 10) % 10;
}

bool isDigitsOfLength(QStringView text, qsizetype length) {
  return text.size() == length && isAllAsciiDigits(text);
}

}  // namespace label_code_detail

QString toString(LabelCodeKind kind) {
  switch (kind) {
    case LabelCodeKind::product:
      return QStringLiteral("LabelCodeKind.product");
    case LabelCodeKind::unit:
      return QStringLiteral("LabelCodeKind.unit");
    case LabelCodeKind::batch:
      return QStringLiteral("LabelCodeKind.batch");
    case LabelCodeKind::raw:
      return QStringLiteral("LabelCodeKind.raw");
  }
  return QStringLiteral("LabelCodeKind.raw");
}

LabelCode LabelCode::product(const QString &productId) {
  return LabelCode{LabelCodeKind::product, productId, std::nullopt, std::nullopt};
}
LabelCode LabelCode::unit(const QString &unitCode) {
  return LabelCode{LabelCodeKind::unit, unitCode, std::nullopt, std::nullopt};
}
LabelCode LabelCode::batch(const QString &productId, const QString &batchId) {
  return LabelCode{LabelCodeKind::batch, std::nullopt, productId, batchId};
}
LabelCode LabelCode::raw(const QString &text) {
  return LabelCode{LabelCodeKind::raw, text, std::nullopt, std::nullopt};
}

QString encodeLabelCode(const LabelCode &code) {
  switch (code.kind) {
    case LabelCodeKind::batch: {
      const QString productId = code.productId.value_or(QString());
      const QString batchId = code.batchId.value_or(QString());
      // An unset id was turned into an empty one above, so this one test refuses both.
      if (productId.isEmpty() || batchId.isEmpty()) {
        throw std::invalid_argument("encodeLabelCode: batch requires productId and batchId");
      }
      return label_code_detail::kPrefix + QStringLiteral("b|") + productId + u':' + batchId;
    }
    case LabelCodeKind::raw:
      throw std::invalid_argument("encodeLabelCode: cannot encode a raw code");
    case LabelCodeKind::product:
    case LabelCodeKind::unit: {
      const QString value = code.value.value_or(QString());
      if (value.isEmpty()) {
        throw std::invalid_argument(
            (QStringLiteral("encodeLabelCode: ") + toString(code.kind) + QStringLiteral(" requires a value"))
                .toStdString());
      }
      const QChar tag = code.kind == LabelCodeKind::product ? u'p' : u'u';
      return label_code_detail::kPrefix + tag + u'|' + value;
    }
  }
  throw std::invalid_argument("encodeLabelCode: unknown kind");
}

LabelCode parseLabelCode(QStringView text) {
  const QString t = trimText(text);
  if (!t.startsWith(label_code_detail::kPrefix)) return label_code_detail::rawOf(t);
  // The 5 is the length of kPrefix and has to change with it. In "pos1|b|12:L7" the next bar is at
  // 6, which leaves the tag "b" and the rest "12:L7"; any further bar stays in the rest.
  const qsizetype bar = t.indexOf(u'|', 5);
  if (bar < 0) return label_code_detail::rawOf(t);
  const QStringView tag = QStringView(t).mid(5, bar - 5);
  const QString rest = t.mid(bar + 1);
  if (rest.isEmpty()) return label_code_detail::rawOf(t);
  if (tag == u"p") return LabelCode::product(rest);
  if (tag == u"u") return LabelCode::unit(rest);
  if (tag != u"b") return label_code_detail::rawOf(t);
  // The first colon splits the ids, so a batch id may contain colons but a product id must not:
  // "a:b" with batch "c" would read back as "a" and "b:c".
  const qsizetype colon = rest.indexOf(u':');
  if (colon < 0) return label_code_detail::rawOf(t);
  const QString productId = rest.left(colon);
  const QString batchId = rest.mid(colon + 1);
  if (productId.isEmpty() || batchId.isEmpty()) return label_code_detail::rawOf(t);
  return LabelCode::batch(productId, batchId);
}

bool isValidEan13(QStringView text) {
  const QString t = trimText(text);
  if (!label_code_detail::isDigitsOfLength(t, 13)) return false;
  // All thirteen digits are passed, but only the first twelve are summed; the thirteenth is the
  // one compared.
  return t[12].unicode() - u'0' == label_code_detail::checkDigitOfTwelve(t);
}

int ean13CheckDigit(QStringView twelveDigits) {
  if (!label_code_detail::isDigitsOfLength(twelveDigits, 12)) {
    throw std::invalid_argument("ean13CheckDigit: need exactly 12 digits");
  }
  return label_code_detail::checkDigitOfTwelve(twelveDigits);
}

const QRegularExpression &barcodeRe() {
  static const QRegularExpression re = wholeTextRegex(QStringLiteral("[0-9A-Za-z-]{4,32}"));
  return re;
}

const QRegularExpression &code128Safe() {
  static const QRegularExpression re = wholeTextRegex(QStringLiteral("[\\x{20}-\\x{7E}]+"));
  return re;
}

bool isStorableBarcodeShape(QStringView text) { return barcodeRe().match(text).hasMatch(); }

bool isCode128Safe(QStringView text) { return code128Safe().match(text).hasMatch(); }

}  // namespace tavro
