// Text helpers shared by the rules: trimming, whole-text matching, ASCII digits and cutting by length.
// Lengths are counted in UTF-16 code units, the units of QString.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavro {

// True for the code points of Unicode's White_Space property: U+0009–U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. U+FEFF is not white space.
bool isUnicodeWhiteSpace(char32_t codePoint);

// A character class for patterns that need Unicode white space. QRegularExpression's own \s matches
// only ASCII white space unless Unicode properties are switched on, and switching them on also makes \d
// match Bengali and other digits; use this class instead of \s and [0-9] instead of \d.
inline constexpr const char *kUnicodeWhiteSpaceClass =
    "[\\x{9}-\\x{D}\\x{20}\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}]";

// Strips Unicode white space and U+FEFF (the byte-order mark) from both ends. QString::trimmed leaves
// U+FEFF in place, which a pasted or imported text often begins with.
QString trimText(QStringView text);

// The trimmed text; none when there is no text or it is blank.
std::optional<QString> trimmedNonBlank(const std::optional<QString> &text);

// The expression for `pattern` that matches only the whole text. PCRE's `$` also matches before a final
// newline, so "^[a-z]+$" alone accepts "shop\n"; the anchored form does not. Keep the result when the
// same pattern is used often.
QRegularExpression wholeTextRegex(const QString &pattern,
                                  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// True when `pattern` matches the whole of `text`. Compiled expressions are kept per pattern and options.
bool matchesWhole(QStringView text, const QString &pattern,
                  QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);

// ASCII 0–9 only: Bengali, Arabic-Indic and other digits are not digits here.
bool isAsciiDigit(QChar c);

// True when `text` is not empty and every unit is an ASCII digit.
bool isAllAsciiDigits(QStringView text);

// The usual decimal number grammar on the whole text: an optional sign, ASCII digits with an optional
// fraction (at least one digit in all; "5." and ".5" count) and an optional exponent ("1e3", "2E-4").
// No white space, no grouping, no "Infinity" or "NaN".
bool isDecimalNumberText(QStringView text);

// `text` cut to at most `maxUnits` UTF-16 code units, one unit shorter when the cut would split a
// surrogate pair. A negative limit gives an empty text.
QString cutToUtf16Length(const QString &text, qsizetype maxUnits);

}  // namespace tavro
