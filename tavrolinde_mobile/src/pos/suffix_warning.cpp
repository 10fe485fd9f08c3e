/*
 * Reduces stock-in text to unique unit numbers and flags numbers that look like a stocked one with
 * a suffix. The two steps are independent: suffixWarningsFor only trims its lines, and a suffix
 * set off by a space is visible only in lines that normalizeIntakeLine has not yet compacted.
 */
#include "tavrolinde_mobile/src/pos/suffix_warning.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QSet>

namespace tavro {

namespace {

// True for empty text, so callers check the length as well.
bool allAsciiDigits(QStringView text) {
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// `text` without Unicode white space (all of it in the basic plane, so a surrogate is never taken), and also
// without hyphens when `hyphens` is set.
QString withoutSpaces(QStringView text, bool hyphens) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (isUnicodeWhiteSpace(c.unicode()) || (hyphens && c == u'-')) continue;
    out.append(c);
  }
  return out;
}

// Units out on an RMA or returned still count as held; any other status raises no warning.
bool isHeldUnitStatus(const QString &status) {
  return status == QLatin1String("in_stock") || status == QLatin1String("rma_out") || status == QLatin1String("returned");
}

}  // namespace

QString normalizeIntakeLine(QStringView line) {
  const QString trimmed = trimText(line);
  const QString compact = withoutSpaces(trimmed, true);
  // "35-209900-176148-1" becomes "352099001761481", while "AB-12 3" is not 15 digits and becomes
  // "AB-123" with its hyphen kept.
  if (compact.size() == 15 && allAsciiDigits(compact)) return compact;
  return withoutSpaces(trimmed, false);
}

IntakeLines intakeLinesOf(QStringView text) {
  IntakeLines result;
  QSet<QString> seen;
  for (const QStringView raw : text.split(u'\n')) {
    if (trimText(raw).isEmpty()) continue;
    // Counted before repeats are dropped, because duplicates() is the difference: A, A, a blank
    // line and B give 3 raw lines, 2 kept and 1 duplicate.
    ++result.nonBlankRaw;
    QString line = normalizeIntakeLine(raw);
    if (line.isEmpty() || seen.contains(line)) continue;
    seen.insert(line);
    result.lines.append(std::move(line));
  }
  return result;
}

bool isImeiLine(QStringView line) { return line.size() == 15 && allAsciiDigits(line); }

QString SuffixWarning::message(bool bn) const {
  if (bn) {
    return line + QStringLiteral(" কি ") + base +
           QStringLiteral("-এর সাথে আলাদা করার জন্য লেখা? ওই নম্বরটি ইতিমধ্যে স্টকে আছে। একই ডিভাইস হলে নতুন নম্বর না "
                          "বানিয়ে ওই ইউনিটটি দেখুন; বাক্সে সত্যিই এই নম্বর থাকলে চালিয়ে যান।");
  }
  return QStringLiteral("Is \"") + line + QStringLiteral("\" a suffix added to tell it apart from ") + base +
         QStringLiteral("? That number is already in stock. If it is the same device, open that unit instead of making a new "
                        "number; if the box really reads this, carry on.");
}

QList<SuffixWarning> suffixWarningsFor(const QStringList &lines, const UnitLookup &lookup) {
  // "SN1001-A" splits into the base "SN1001" and the suffix "A".
  static const QRegularExpression shape = wholeTextRegex(QStringLiteral("(.{3,}?)[-_/ ]([A-Za-z0-9]{1,2})"));
  QList<SuffixWarning> warnings;
  // Calling an empty std::function would throw, so having no lookup means having no warnings.
  if (!lookup) return warnings;
  for (const QString &raw : lines) {
    const QString line = trimText(raw);
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch()) continue;
    const QString base = trimText(match.capturedView(1));
    // The captured base can end in a space: "AB -1" captures three characters but only two remain
    // after trimming, so it is skipped without a lookup.
    if (base.size() < 3) continue;
    const std::optional<ProductUnit> unit = lookup(base);
    if (unit && isHeldUnitStatus(unit->status)) warnings.append(SuffixWarning{line, base});
  }
  return warnings;
}

}  // namespace tavro
