/*
 * Swaps digits between ASCII and Bengali one code unit at a time on a copy, so length and other
 * characters stay.
 */
#include "tavrolinde_shared/src/utils/bn_digits.h"

namespace tavro {

QString toBnDigits(QStringView text) {
  QString out = text.toString();
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char16_t unit = out[i].unicode();
    // '7' lies 7 past '0' and becomes U+09ED.
    if (unit >= u'0' && unit <= u'9') out[i] = QChar(char16_t(0x09E6 + (unit - u'0')));
  }
  return out;
}

QString fromBnDigits(QStringView text) {
  QString out = text.toString();
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char16_t unit = out[i].unicode();
    if (unit >= 0x09E6 && unit <= 0x09EF) out[i] = QChar(char16_t(u'0' + (unit - 0x09E6)));
  }
  return out;
}

}  // namespace tavro
