/*
 * Classifies white space, digits and number texts by direct character tests, and leaves pattern
 * matching to QRegularExpression. Trimming builds on the white space test, and the blank check
 * builds on trimming. The number scanner walks once from left to right using the ASCII digit test.
 * The one state kept between calls is a per-thread cache of compiled expressions.
 */
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

#include <utility>

namespace tavro {

bool isUnicodeWhiteSpace(char32_t codePoint) {
  // Control characters such as U+001C to U+001F fall in this range but do not count as white
  // space.
  if (codePoint <= 0x20) return codePoint == 0x20 || (codePoint >= 0x09 && codePoint <= 0x0D);
  if (codePoint < 0x85) return false;
  switch (codePoint) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return codePoint >= 0x2000 && codePoint <= 0x200A;
  }
}

namespace text_detail {

// Every trimmed character lies in the Basic Multilingual Plane, so a unit-by-unit test is exact.
bool isTrimmedUnit(QChar c) { return c.unicode() == 0xFEFF || isUnicodeWhiteSpace(c.unicode()); }

}  // namespace text_detail

std::optional<QString> trimmedNonBlank(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QString trimText(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text_detail::isTrimmedUnit(text[begin])) ++begin;
  while (end > begin && text_detail::isTrimmedUnit(text[end - 1])) --end;
  // For a blank text both indexes meet, so the result is empty.
  return text.mid(begin, end - begin).toString();
}

QRegularExpression wholeTextRegex(const QString &pattern, QRegularExpression::PatternOptions options) {
  // The anchoring wraps the pattern in a group, so "a|b" is anchored as a whole and not just at
  // its outer alternatives.
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

bool matchesWhole(QStringView text, const QString &pattern, QRegularExpression::PatternOptions options) {
  // One cache per thread: QRegularExpression copies share their compiled form, but the hash itself is
  // not safe to change from two threads.
  thread_local QHash<std::pair<QString, int>, QRegularExpression> compiled;
  // The options belong to the key because the same pattern compiles differently when, say, case is
  // ignored.
  const std::pair<QString, int> key{pattern, int(options.toInt())};
  auto it = compiled.constFind(key);
  // Entries stay until the thread ends, so patterns built from changing data would make the cache
  // grow.
  if (it == compiled.constEnd()) it = compiled.insert(key, wholeTextRegex(pattern, options));
  return it->match(text).hasMatch();
}

bool isAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

bool isAllAsciiDigits(QStringView text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (!isAsciiDigit(c)) return false;
  }
  return true;
}

bool isDecimalNumberText(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  // Advances the shared index past a run of digits and returns its length, which may be 0.
  const auto skipDigits = [&] {
    const qsizetype from = i;
    while (i < n && isAsciiDigit(text[i])) ++i;
    return i - from;
  };
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
  qsizetype mantissaDigits = skipDigits();
  if (i < n && text[i] == u'.') {
    ++i;
    mantissaDigits += skipDigits();
  }
  // Refuses "", "+" and "."; for "-1.5e3" the count here is 2.
  if (mantissaDigits == 0) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    // An exponent mark needs digits after it, so "1e" and "1e+" fail.
    if (skipDigits() == 0) return false;
  }
  // Leftover characters, as in "1.2.3" or "5 ", make the text no number.
  return i == n;
}

QString cutToUtf16Length(const QString &text, qsizetype maxUnits) {
  if (maxUnits <= 0) return QString();
  if (text.size() <= maxUnits) return text;
  qsizetype end = maxUnits;
  // Reading the unit at the cut is in range because the text is longer than the limit here.
  if (text[end - 1].isHighSurrogate() && text[end].isLowSurrogate()) --end;
  return text.left(end);
}

}  // namespace tavro
