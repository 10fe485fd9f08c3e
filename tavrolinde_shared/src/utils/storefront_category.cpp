/*
 * Builds a category from the server's JSON and cleans typed category labels. The object reader
 * sends both counts through one tolerant helper, which yields 0 rather than failing, so a bad
 * count leaves the other fields intact. Label cleaning collapses white space first and measures
 * length afterwards, so surplus spaces do not use up the limit.
 */
#include "tavrolinde_shared/src/utils/storefront_category.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <limits>

namespace tavro {

namespace storefront_detail {

// An optional sign and ASCII digits, white space around allowed; an overflowing text is no number.
std::optional<qint64> readDecimalIntegerText(const QString &text) {
  const QString trimmed = trimText(text);
  QStringView digits(trimmed);
  bool negative = false;
  if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
    negative = digits.front() == u'-';
    digits = digits.mid(1);
  }
  // Also refuses a lone sign, "+-5" and "- 5", since only one sign is removed and no inner space
  // is skipped.
  if (!isAllAsciiDigits(digits)) return std::nullopt;
  // Accumulated on the negative side, which reaches one further than the positive side.
  qint64 value = 0;
  for (QChar c : digits) {
    const qint64 digit = c.unicode() - u'0';
    // Tests before multiplying, because signed overflow is undefined. Division truncates toward
    // zero: with value -922337203685477580, digit 8 passes and reaches the minimum exactly, while
    // digit 9 is refused.
    if (value < (std::numeric_limits<qint64>::min() + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The minimum has no positive counterpart, so "9223372036854775808" is refused although the same
  // digits with a minus are accepted.
  if (value == std::numeric_limits<qint64>::min()) return std::nullopt;
  return -value;
}

qint64 readLenientCount(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  if (!field) return 0;
  if (field->is_number()) return readWholeNumber(*field).value_or(0);
  if (field->is_string()) return readDecimalIntegerText(readString(*field).value_or(QString())).value_or(0);
  return 0;
}

}  // namespace storefront_detail

StorefrontCategory StorefrontCategory::fromJson(const Json &json) {
  StorefrontCategory category;
  if (!json.is_object()) return category;
  category.value = readString(json, "value").value_or(QString());
  category.productCount = storefront_detail::readLenientCount(json, "product_count");
  category.listedCount = storefront_detail::readLenientCount(json, "listed_count");
  return category;
}

std::optional<QString> normalizeCategoryLabel(QStringView label) {
  QString collapsed;
  collapsed.reserve(label.size());
  bool inSpace = false;
  for (qsizetype i = 0; i < label.size(); ++i) {
    const QChar c = label[i];
    const bool pair = c.isHighSurrogate() && i + 1 < label.size() && label[i + 1].isLowSurrogate();
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(c, label[i + 1]) : char32_t(c.unicode());
    if (isUnicodeWhiteSpace(codePoint)) {
      if (!inSpace) collapsed.append(u' ');
      inSpace = true;
      continue;
    }
    inSpace = false;
    collapsed.append(c);
    // Takes the low half along, so the loop does not examine it as a separate character.
    if (pair) collapsed.append(label[++i]);
  }
  QString result = trimText(collapsed);
  // The cut can expose a space: 63 letters, a space and more letters are cut to 64 units, then
  // trimmed to 63.
  if (result.size() > 64) result = trimText(cutToUtf16Length(result, 64));
  if (result.isEmpty()) return std::nullopt;
  return result;
}

}  // namespace tavro
