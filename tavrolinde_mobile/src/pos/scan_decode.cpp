/*
 * Sorts a scanned or typed entry into a batch label's ids or an ordered list of lookup keys.
 * decodeScan lets parseLabelCode classify the text first; except for batch labels, the text or the
 * label's value then goes through scanLookupKeys, which puts the sanitized text ahead of any GTIN.
 * extractGtin has to see the raw text, because sanitizing removes the group separators it searches
 * by.
 */
#include "tavrolinde_mobile/src/pos/scan_decode.h"

#include "tavrolinde_mobile/src/labels/label_code.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

namespace scan_decode_detail {

// "\d" is written as [0-9] throughout: only the ASCII digits count. `\z` is the very end of the text (PCRE's
// `$` would also match before a final line break).
const QRegularExpression &digitalLinkRe() {
  // The lookahead rejects a longer run of digits instead of cutting it: 15 digits after "/01/"
  // give no match at all.
  static const QRegularExpression re(QStringLiteral("/01/([0-9]{8,14})(?=[/?#]|\\z)"));
  return re;
}

const QRegularExpression &humanReadableRe() {
  static const QRegularExpression re(QStringLiteral("\\(01\\)([0-9]{14})"));
  return re;
}

// 01 counts only at the start or right after a separator, so the same two digits inside another
// field are not taken for the identifier. Nothing is required after the 14 digits, since the next
// element may follow directly.
const QRegularExpression &elementStringRe() {
  static const QRegularExpression re(QStringLiteral("(?:^|\\x{1D})01([0-9]{14})"));
  return re;
}

// "]" + one ASCII letter + one digit at position 0: the AIM symbology identifier (]C1, ]d2, ]Q3, ]e0).
bool startsWithAimPrefix(QStringView text) {
  if (text.size() < 3 || text[0] != u']') return false;
  const char16_t letter = text[1].unicode();
  const bool isLetter = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
  return isLetter && isAsciiDigit(text[2]);
}

std::optional<QString> firstGroup(const QRegularExpression &re, const QString &text) {
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1);
}

// Keeps the first occurrence, so the order of the calls is the order in which keys are tried.
void addScanKey(QStringList &keys, const QString &key) {
  const QString trimmed = trimText(key);
  if (trimmed.isEmpty() || keys.contains(trimmed)) return;
  keys.append(trimmed);
}

}  // namespace scan_decode_detail

QString sanitizeScannedCode(QStringView raw) {
  QString kept;
  kept.reserve(raw.size());
  for (QChar c : raw) {
    const char16_t u = c.unicode();
    if (u <= 0x1F || u == 0x7F) continue;
    kept.append(c);
  }
  // Trimming comes after the control characters are gone, so blanks in front of a trailing line
  // break are removed too.
  return trimText(wellFormedUtf16(kept));
}

std::optional<QString> extractGtin(QStringView raw) {
  using namespace scan_decode_detail;
  const QString t = trimText(raw);
  if (auto gtin = firstGroup(digitalLinkRe(), t)) return gtin;
  if (auto gtin = firstGroup(humanReadableRe(), t)) return gtin;
  // Digits alone are not enough: "0112345678901234" without a separator or AIM identifier stays a
  // plain code, as it could be a serial number.
  if (!t.contains(QChar(kGs1GroupSeparator)) && !startsWithAimPrefix(raw)) return std::nullopt;
  // The three identifier characters are cut off so that the pattern's start anchor meets the
  // leading 01.
  const QString elements = startsWithAimPrefix(t) ? t.mid(3) : t;
  return firstGroup(elementStringRe(), elements);
}

QStringList scanLookupKeys(QStringView raw) {
  QStringList keys;
  scan_decode_detail::addScanKey(keys, sanitizeScannedCode(raw));
  if (const std::optional<QString> gtin = extractGtin(raw)) {
    const QString trimmed = trimText(*gtin);
    scan_decode_detail::addScanKey(keys, trimmed);
    // Only one zero is dropped: "00012345678905" also gives "0012345678905".
    if (trimmed.size() == 14 && trimmed.startsWith(u'0')) scan_decode_detail::addScanKey(keys, trimmed.mid(1));
  }
  return keys;
}

DecodedScan decodeScan(QStringView raw) {
  const LabelCode label = parseLabelCode(raw);
  switch (label.kind) {
    case LabelCodeKind::batch:
      // The ids go straight to the database: they are made well formed like every other scanned text.
      return DecodedScan{wellFormedUtf16(label.productId.value_or(QString())),
                         wellFormedUtf16(label.batchId.value_or(QString())), {}, std::nullopt};
    case LabelCodeKind::product: {
      // The label's value serves twice, as lookup keys and as a product id, because it may be
      // either.
      DecodedScan decoded{std::nullopt, std::nullopt, scanLookupKeys(label.value.value_or(QString())), std::nullopt};
      if (const QString id = wellFormedUtf16(trimText(label.value.value_or(QString()))); !id.isEmpty()) {
        decoded.labelProductId = id;
      }
      return decoded;
    }
    case LabelCodeKind::unit:
      return DecodedScan{std::nullopt, std::nullopt, scanLookupKeys(label.value.value_or(QString())), std::nullopt};
    case LabelCodeKind::raw:
      break;
  }
  return DecodedScan{std::nullopt, std::nullopt, scanLookupKeys(raw), std::nullopt};
}

// A Digital Link contains slashes, so its full text fails the shape test and its GTIN is returned
// instead.
std::optional<QString> storableScanCode(QStringView raw) {
  for (const QString &key : scanLookupKeys(raw)) {
    const QString trimmed = trimText(key);
    if (isStorableBarcodeShape(trimmed)) return trimmed;
  }
  return std::nullopt;
}

bool looksLikeScannedCode(QStringView raw, bool fastEntry) {
  const QString s = sanitizeScannedCode(raw);
  if (s.isEmpty()) return false;
  if (fastEntry && s.size() >= 4) return true;
  // Eight or more digits count as a scan even when typed slowly; shorter or mixed entries need the
  // fast-entry verdict, a label prefix or a GTIN.
  if (s.size() >= 8 && isAllAsciiDigits(s)) return true;
  if (trimText(raw).startsWith(QStringLiteral("pos1|"))) return true;
  return extractGtin(raw).has_value();
}

}  // namespace tavro
