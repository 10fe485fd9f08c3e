/*
 * Checks UTF-16 text for unpaired surrogates and replaces each with U+FFFD, scanning only when the
 * quick check has failed.
 */
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

namespace tavro {

namespace well_formed_detail {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace well_formed_detail

// Qt's own scan: every export's whole document passes through here.
bool isWellFormedUtf16(QStringView text) { return text.isValidUtf16(); }

QString wellFormedUtf16(const QString &text) {
  using namespace well_formed_detail;
  if (isWellFormedUtf16(text)) return text;
  // The repair works on a copy and swaps one unit for one unit, so the length `n` holds
  // throughout.
  QString out = text;
  const qsizetype n = out.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t u = out[i].unicode();
    if (isHigh(u)) {
      if (i + 1 < n && isLow(out[i + 1].unicode())) {
        // Steps over the low half, which the next round would otherwise take for a lone one and
        // replace.
        ++i;
      } else {
        out[i] = QChar(QChar::ReplacementCharacter);
      }
    } else if (isLow(u)) {
      out[i] = QChar(QChar::ReplacementCharacter);
    }
  }
  return out;
}

std::optional<QString> wellFormedUtf16OrNull(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  return wellFormedUtf16(*text);
}

}  // namespace tavro
