/*
 * Extracts digits from IMEI text and checks its shape and checksum; the typo count is built on
 * those two checks.
 */
#include "tavrolinde_mobile/src/util/imei.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

QString normalizeImei(QStringView text) {
  QString digits;
  digits.reserve(text.size());
  for (QChar c : text) {
    if (isAsciiDigit(c)) digits.append(c);
  }
  return digits;
}

bool isImeiShaped(QStringView text) {
  const QString trimmed = trimText(text);
  return trimmed.size() == 15 && isAllAsciiDigits(trimmed);
}

bool isLikelyValidImei(QStringView text) {
  if (!isImeiShaped(text)) return false;
  const QString digits = trimText(text);
  int sum = 0;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // Subtracting the character '0' is sound because the shape check has admitted ASCII digits
    // only.
    int value = digits[i].unicode() - u'0';
    if (i % 2 == 1) {  // the 2nd, 4th, … digit
      value *= 2;
      // Taking off 9 equals adding the two digits: 7 doubles to 14, and 14 - 9 = 5 = 1 + 4.
      if (value > 9) value -= 9;
    }
    sum += value;
  }
  return sum % 10 == 0;
}

qsizetype mistypedImeiCount(const QStringList &codes) {
  qsizetype count = 0;
  for (const QString &code : codes) {
    if (!isLikelyValidImei(code) && isImeiShaped(code)) ++count;
  }
  return count;
}

}  // namespace tavro
