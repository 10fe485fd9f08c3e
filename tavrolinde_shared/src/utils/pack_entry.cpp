/*
 * Turns typed pack sizes such as "10 x 10 tabs" or "100ml" into a PackSpec, and works out factors,
 * prices and display shapes from it. parsePackSpec folds the text to one lower-case ASCII-digit
 * form, then tries its patterns from the most specific to the loosest. PackEntry::read puts that
 * parser behind an input field and falls back on the previous entry's spec when the text can't be
 * read. The regexes and the unit set are function-local statics, built on first use and only read
 * afterwards.
 */
#include "tavrolinde_shared/src/utils/pack_entry.h"

#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <array>
#include <limits>
#include <utility>

namespace tavro {

namespace pack_entry_detail {

// Upper bound, itself allowed, for a typed count, for the product of two counts and for the size
// in a catalog notation.
constexpr qint64 kMaxPackSize = 10000;

// Spellings are matched exactly against folded text, so a new one must be a single lower-case word
// of a–z; findContainerWord splits at anything else and would never find it.
struct ContainerSpelling {
  const char *spelling;
  const char *canonical;
};

// Tried in this order: the first spelling among the words decides, so tablet spellings beat capsule ones.
constexpr std::array<ContainerSpelling, 42> kContainerSpellings = {{
    {"bottles", "bottle"}, {"bottle", "bottle"}, {"bots", "bottle"},     {"bot", "bottle"},
    {"tubes", "tube"},     {"tube", "tube"},     {"tubs", "tube"},       {"tub", "tube"},
    {"vials", "vial"},     {"vial", "vial"},
    {"ampoules", "ampoule"}, {"ampoule", "ampoule"}, {"amps", "ampoule"}, {"amp", "ampoule"},
    {"sachets", "sachet"}, {"sachet", "sachet"},
    {"inhalers", "inhaler"}, {"inhaler", "inhaler"},
    {"tins", "tin"},       {"tin", "tin"},
    {"jars", "jar"},       {"jar", "jar"},
    {"cans", "can"},       {"can", "can"},
    {"pots", "pot"},       {"pot", "pot"},
    {"packs", "pack"},     {"pack", "pack"},
    {"pieces", "piece"},   {"piece", "piece"},   {"pcs", "piece"},       {"pc", "piece"},
    {"tablets", "tablet"}, {"tablet", "tablet"}, {"tabs", "tablet"},     {"tab", "tablet"},
    {"capsules", "capsule"}, {"capsule", "capsule"}, {"caps", "capsule"}, {"cap", "capsule"},
    {"strips", "strip"},   {"strip", "strip"},
}};

const QSet<QString> &measureUnits() {
  static const QSet<QString> units = {
      QStringLiteral("mcg"), QStringLiteral("md"), QStringLiteral("mg"), QStringLiteral("ml"),
      QStringLiteral("gm"),  QStringLiteral("gr"), QStringLiteral("iu"), QStringLiteral("cc"),
      QStringLiteral("kg"),  QStringLiteral("ltr"), QStringLiteral("l"), QStringLiteral("g"),
  };
  return units;
}

// Without the Unicode option, QRegularExpression's \s matches only ASCII white space, so each \s
// is swapped for the project's own class before compiling.
QRegularExpression makeRegex(const QString &pattern) {
  return QRegularExpression(QString(pattern).replace(QStringLiteral("\\s"), QLatin1String(kUnicodeWhiteSpaceClass)));
}

// Step 1 of reading: lower case, one multiplication sign, one apostrophe, no grouping commas, ASCII digits.
QString foldPackText(const QString &text) {
  // Lower-casing first also turns a typed "X" into the "x" that the count pattern expects.
  QString folded = text.toLower();
  QString out;
  out.reserve(folded.size());
  for (QChar c : std::as_const(folded)) {
    const char16_t u = c.unicode();
    if (u == u'×' || u == u'✕' || u == u'✖' || u == u'*') {
      out.append(QLatin1Char('x'));
    } else if (u == u'’' || u == u'‘' || u == u'`') {
      // Dropping the comma joins its neighbours: "1,000" becomes "1000".
      out.append(QLatin1Char('\''));
    } else if (u == u',') {
      continue;
    } else if (u >= 0x09E6 && u <= 0x09EF) {
      // Bengali digits lie in one run in digit order, so the offset from U+09E6 is the digit's
      // value: U+09E9 gives '3'.
      out.append(QChar(char16_t(u'0' + (u - 0x09E6))));
    } else {
      out.append(c);
    }
  }
  return trimText(out);
}

QString dropCountSuffixes(QString text) {
  // Reduces "10's x 10s" to "10 x 10". The word boundary protects words that merely start with s:
  // "5 strips" and "10sachets" stay whole.
  static const QRegularExpression pluralS = makeRegex(QStringLiteral("([0-9])\\s*'?s\\b"));
  static const QRegularExpression apostrophe = makeRegex(QStringLiteral("([0-9])\\s*'"));
  static const QRegularExpression spaces = makeRegex(QStringLiteral("\\s+"));
  text.replace(pluralS, QStringLiteral("\\1"));
  text.replace(apostrophe, QStringLiteral("\\1"));
  // Leaves plain single spaces as the only white space, which is why the patterns in parsePackSpec
  // can use a literal space.
  text.replace(spaces, QStringLiteral(" "));
  return trimText(text);
}

// A count that reads as an integer; digits that overflow read as nothing.
std::optional<qint64> readCount(const QString &digits) {
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Refuses zero and 10001 as well as overflowing digits; 1 and 10000 pass.
std::optional<qint64> countInRange(const QString &digits) {
  std::optional<qint64> count = readCount(digits);
  if (!count || *count < 1 || *count > kMaxPackSize) return std::nullopt;
  return count;
}

std::optional<QString> canonicalOfSpelling(const QString &word) {
  for (const ContainerSpelling &entry : kContainerSpellings) {
    if (word == QLatin1String(entry.spelling)) return QString::fromLatin1(entry.canonical);
  }
  return std::nullopt;
}

// Every character other than ASCII a–z and the space separates words; the first container spelling (in
// table order) among the words gives its canonical word.
std::optional<QString> findContainerWord(const QString &text) {
  QString cleaned = text;
  for (QChar &c : cleaned) {
    const char16_t u = c.unicode();
    if (!((u >= u'a' && u <= u'z') || u == u' ')) c = QLatin1Char(' ');
  }
  const QStringList words = cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // The outer loop runs over the table, not the words, so "strip of tabs" gives "tablet" although
  // "strip" is typed first.
  for (const ContainerSpelling &entry : kContainerSpellings) {
    if (words.contains(QLatin1String(entry.spelling))) return QString::fromLatin1(entry.canonical);
  }
  return std::nullopt;
}

// The match must come from this same text, because its end offset is used to cut out the words
// after the counts. "10x10" gives packSize 100 with 10 strips of 10.
std::optional<PackSpec> readCountByCount(const QRegularExpressionMatch &match, const QString &text) {
  std::optional<qint64> a = readCount(match.captured(1));
  std::optional<qint64> b = readCount(match.captured(2));
  if (!a || !b || *a < 1 || *b < 1) return std::nullopt;
  qint64 total = 0;
  // The overflow test comes first: two counts that each fit qint64 can have a product that does
  // not.
  if (__builtin_mul_overflow(*a, *b, &total) || total > kMaxPackSize) return std::nullopt;

  PackSpec spec;
  spec.packSize = total;
  // A level of one is left absent: "1x10" keeps only piecesPerStrip 10, and "10x1" keeps neither,
  // just packSize 10. Strips are therefore never set here without pieces.
  if (*a >= 2 && *b >= 2) spec.stripsPerBox = *a;
  if (*b >= 2) spec.piecesPerStrip = *b;
  spec.containerWord = findContainerWord(text.mid(match.capturedEnd(0)));
  // With no container word, a closing measure unit takes its place: "3x100ml" gives packSize 300
  // and "ml".
  if (!spec.containerWord) {
    static const QRegularExpression trailingLetters(QStringLiteral("([a-z]+)$"));
    const QRegularExpressionMatch letters = trailingLetters.match(text);
    if (letters.hasMatch() && measureUnits().contains(letters.captured(1))) spec.containerWord = letters.captured(1);
  }
  return spec;
}

}  // namespace pack_entry_detail

QString PackSpec::toString() const {
  auto count = [](const std::optional<qint64> &value) {
    return value ? QString::number(*value) : QStringLiteral("null");
  };
  return QStringLiteral("PackSpec(packSize: ") + QString::number(packSize) + QStringLiteral(", stripsPerBox: ") +
         count(stripsPerBox) + QStringLiteral(", piecesPerStrip: ") + count(piecesPerStrip) +
         QStringLiteral(", containerWord: ") + containerWord.value_or(QStringLiteral("null")) + QStringLiteral(")");
}

size_t qHash(const PackSpec &spec, size_t seed) noexcept {
  // An absent count hashes apart from every present one.
  auto count = [](const std::optional<qint64> &value) { return value ? *value : std::numeric_limits<qint64>::min(); };
  // Presence is hashed separately because an absent word and an empty one both pass an empty
  // string as the last argument.
  return qHashMulti(seed, spec.packSize, count(spec.stripsPerBox), count(spec.piecesPerStrip),
                    spec.containerWord.has_value(), spec.containerWord.value_or(QString()));
}

bool isMeasureUom(const QString &text) {
  return pack_entry_detail::measureUnits().contains(trimText(text).toLower());
}

std::optional<PackSpec> parsePackSpec(const QString &text) {
  using namespace pack_entry_detail;
  const QString folded = foldPackText(text);
  if (folded.isEmpty()) return std::nullopt;
  const QString t = dropCountSuffixes(folded);
  if (t.isEmpty()) return std::nullopt;

  static const QRegularExpression countByCount(QStringLiteral("^([0-9]+) *x *([0-9]+)"));
  static const QRegularExpression numberAndWord = wholeTextRegex(QStringLiteral("([0-9]+(?:\\.[0-9]+)?) *([a-z]+)"));
  static const QRegularExpression numberAndWords = wholeTextRegex(QStringLiteral("([0-9]+) +([a-z][a-z' ]*)"));
  static const QRegularExpression numberAlone = wholeTextRegex(QStringLiteral("[0-9]+"));

  // Must come first and is not anchored at the end, so words may follow the counts. Its result is
  // final: "200x100" exceeds the limit and gives nothing instead of trying the later patterns.
  if (QRegularExpressionMatch m = countByCount.match(t); m.hasMatch()) return readCountByCount(m, t);

  if (QRegularExpressionMatch m = numberAndWord.match(t); m.hasMatch()) {
    const QString word = m.captured(2);
    // For a measure, the number is only matched, not stored: "100ml" and "2.5ml" both yield just
    // "ml", with packSize left at its default.
    if (measureUnits().contains(word)) {
      PackSpec spec;
      spec.containerWord = word;
      return spec;
    }
    if (std::optional<QString> canonical = canonicalOfSpelling(word)) {
      // A container count must be whole: 2.5 bottles is no pack.
      const QString number = m.captured(1);
      if (number.contains(QLatin1Char('.'))) return std::nullopt;
      std::optional<qint64> count = countInRange(number);
      if (!count) return std::nullopt;
      PackSpec spec;
      spec.packSize = *count;
      spec.containerWord = *canonical;
      return spec;
    }
    // An unknown single word, as in "10 foo", ends the reading here.
    return std::nullopt;
  }

  // Reached by a number followed by several words: "10 blister strips" gives 10 and "strip".
  if (QRegularExpressionMatch m = numberAndWords.match(t); m.hasMatch()) {
    std::optional<qint64> count = countInRange(m.captured(1));
    std::optional<QString> container = findContainerWord(m.captured(2));
    if (!count || !container) return std::nullopt;
    PackSpec spec;
    spec.packSize = *count;
    spec.containerWord = *container;
    return spec;
  }

  if (numberAlone.match(t).hasMatch()) {
    std::optional<qint64> count = countInRange(t);
    if (!count) return std::nullopt;
    PackSpec spec;
    spec.packSize = *count;
    return spec;
  }

  // Last resort for text that fits no pattern: "box of tabs" gives "tablet" and no count.
  if (std::optional<QString> container = findContainerWord(t)) {
    PackSpec spec;
    spec.containerWord = *container;
    return spec;
  }
  return std::nullopt;
}

PackEntry PackEntry::read(const QString &typed, const PackEntry &previous) {
  if (trimText(typed).isEmpty()) return singlePiece();
  std::optional<PackSpec> spec = parsePackSpec(typed);
  // Half-typed text such as "10x" is unreadable, so the last good spec stays in force and the
  // entry is flagged through the second argument.
  if (!spec) return PackEntry(previous.spec(), true);
  return PackEntry(std::move(*spec), false);
}

std::optional<QString> PackEntry::hierarchyJson(bool formUsesPackHierarchy) const {
  if (!formUsesPackHierarchy) return std::nullopt;
  return buildPackHierarchyJson(spec_.piecesPerStrip, spec_.stripsPerBox);
}

// Passes true whatever the form uses, so the factor does not depend on the form.
qint64 PackEntry::factor() const { return packFactorWithUom(spec_.packSize, hierarchyJson(true)); }

qint64 PackEntry::storedPackPrice(qint64 piecePriceMinor) const {
  if (piecePriceMinor < 0) return 0;
  const qint64 pieces = std::max<qint64>(factor(), 1);
  qint64 price = 0;
  // Saturates at the largest qint64 on overflow, where Money would throw.
  if (__builtin_mul_overflow(piecePriceMinor, pieces, &price)) return std::numeric_limits<qint64>::max();
  return price;
}

QString catalogPackNotation(const std::optional<QString> &unit, qint64 packSize, const QString &semanticsName) {
  const qint64 size = std::clamp<qint64>(packSize, 1, pack_entry_detail::kMaxPackSize);
  const QString u = unit ? trimText(*unit).toLower() : QString();
  static const QSet<QString> pieceUnits = {QStringLiteral("unit"), QStringLiteral("tablet"),
                                           QStringLiteral("capsule"), QStringLiteral("piece")};
  // A blank or absent unit counts as a piece unit here, so a strip of 10 reads "10".
  if (semanticsName == QLatin1String("strip") && (u.isEmpty() || pieceUnits.contains(u))) {
    return QString::number(size);
  }
  // A measure needs a size above one: 100 with "ml" gives "100ml", while 1 with "ml" falls through
  // to "1".
  if (!pieceUnits.contains(u) && isMeasureUom(u) && size > 1) return QString::number(size) + u;
  return QStringLiteral("1");
}

PackEchoShape packEchoShape(const PackSpec &spec, bool stripForm) {
  if (spec.packSize > 1) {
    if (spec.stripsPerBox && spec.piecesPerStrip) {
      return PackEchoStripInBox{*spec.stripsPerBox, *spec.piecesPerStrip, spec.packSize};
    }
    // Pieces without strips, as "1x10" produces, fall past this test to the strip-only shape;
    // "10x1" or a bare "30" is flat.
    if (!spec.piecesPerStrip) return PackEchoFlat{spec.packSize, stripForm};
    return PackEchoStripOnly{*spec.piecesPerStrip};
  }
  if (stripForm) return PackEchoFlat{spec.packSize, true};
  return PackEchoSingle{};
}

}  // namespace tavro
