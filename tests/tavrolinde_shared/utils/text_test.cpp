/*
 * Tests the text helpers: white space, trimming, whole-text matching, ASCII digits, decimal
 * numbers and cutting by UTF-16 length. The white-space predicate is compared with ICU first, and
 * the regex class is then compared with that predicate, so the two definitions cannot drift apart
 * unnoticed. The remaining tests run tables or lists of inputs chosen around the edges of each
 * rule.
 */
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <vector>

namespace tavro {
namespace {

// Converts to UTF-8 so that a failed expectation prints readable text.
std::string textUtf8(const QString &text) { return text.toStdString(); }

TEST(TextWhiteSpace, MatchesUnicodeWhiteSpacePropertyForEveryCodePoint) {
  // ICU's copy of the Unicode character database is the independent reference.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // A fatal assertion stops at the first wrong code point; a plain expectation could report over
    // a million failures.
    ASSERT_EQ(isUnicodeWhiteSpace(cp), bool(u_hasBinaryProperty(UChar32(cp), UCHAR_WHITE_SPACE)))
        << "U+" << std::hex << unsigned(cp);
  }
  EXPECT_FALSE(isUnicodeWhiteSpace(0xFEFF));  // the byte-order mark is trimmed, but it is not white space
  // The zero-width space and, below, the Mongolian vowel separator look like spacing characters
  // but lack the White_Space property.
  EXPECT_FALSE(isUnicodeWhiteSpace(0x200B));
  EXPECT_FALSE(isUnicodeWhiteSpace(0x180E));
}

TEST(TextWhiteSpace, PatternClassMatchesTheSameCodePoints) {
  const QRegularExpression cls = wholeTextRegex(QString::fromLatin1(kUnicodeWhiteSpaceClass));
  ASSERT_TRUE(cls.isValid()) << cls.errorString().toStdString();
  // The counter is wider than 16 bits because a char16_t would wrap at 0xFFFF and the loop would
  // not end. Stopping there loses nothing, since no code point above it is white space.
  for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
    // A lone surrogate is not valid UTF-16, so it cannot serve as a subject string for the regex.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const QString one{QChar(char16_t(cp))};
    ASSERT_EQ(cls.match(one).hasMatch(), isUnicodeWhiteSpace(cp)) << "U+" << std::hex << unsigned(cp);
  }
}

TEST(TextTrim, StripsUnicodeWhiteSpaceAndByteOrderMarkAtBothEndsOnly) {
  struct Case {
    QString input;
    QString expected;
  };
  // The byte-order mark and white space may be mixed at an end, as in the first row, so both must
  // be stripped in one pass over a common set. Stripping one kind and then the other could leave a
  // remainder.
  const std::vector<Case> cases = {
      {QStringLiteral("\uFEFF shop \u00A0"), QStringLiteral("shop")},
      {QStringLiteral("\u3000\u2003Napa Extra\u2028\u0085"), QStringLiteral("Napa Extra")},
      {QStringLiteral("\t\r\n\v\f "), QString()},
      {QStringLiteral("\uFEFF"), QString()},
      {QString(), QString()},
      {QStringLiteral("a \uFEFF\u00A0 b"), QStringLiteral("a \uFEFF\u00A0 b")},  // inside stays
      {QStringLiteral("\u200Bx\u200B"), QStringLiteral("\u200Bx\u200B")},        // zero-width space stays
      {QStringLiteral(" \U0001F600 "), QStringLiteral("\U0001F600")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textUtf8(trimText(c.input)), textUtf8(c.expected)) << textUtf8(c.input);
  }
  // The reason for the helper: Qt's own trim keeps the mark.
  EXPECT_EQ(QStringLiteral("\uFEFFshop").trimmed(), QStringLiteral("\uFEFFshop"));
}

TEST(TextWholeMatch, MatchesTheWholeTextOnly) {
  struct Case {
    const char *pattern;
    QString text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"^[a-z]+$", QStringLiteral("shop"), true},
      {"^[a-z]+$", QStringLiteral("shop\n"), false},  // PCRE's $ alone would accept this
      {"[a-z]+", QStringLiteral("shop\n"), false},
      {"[a-z]+", QStringLiteral("1shop"), false},
      {"[a-z]+", QStringLiteral("shop1"), false},
      {"a|ab", QStringLiteral("ab"), true},  // the whole-text match backtracks into the longer branch
      {"[a-z]*", QString(), true},
      {"[0-9]{11}", QStringLiteral("01712345678"), true},
      {"[0-9]{11}", QStringLiteral("017123456789"), false},
  };
  for (const Case &c : cases) {
    const QString pattern = QString::fromLatin1(c.pattern);
    // The same rows go through the one-step helper and through the compiled regex, so both must
    // agree on what a whole match is.
    EXPECT_EQ(matchesWhole(c.text, pattern), c.expected) << c.pattern << " on " << textUtf8(c.text);
    EXPECT_EQ(wholeTextRegex(pattern).match(c.text).hasMatch(), c.expected) << c.pattern;
  }
  // Options are part of the compiled form: the same pattern answers differently with them.
  EXPECT_FALSE(matchesWhole(QStringLiteral("SHOP"), QStringLiteral("[a-z]+")));
  // The sequence plain, case-insensitive, plain is deliberate: an answer remembered by pattern
  // text alone would fail the second or the third check.
  EXPECT_TRUE(matchesWhole(QStringLiteral("SHOP"), QStringLiteral("[a-z]+"),
                           QRegularExpression::CaseInsensitiveOption));
  EXPECT_FALSE(matchesWhole(QStringLiteral("SHOP"), QStringLiteral("[a-z]+")));
}

TEST(TextDigits, OnlyAsciiZeroToNineAreDigits) {
  for (char16_t c = u'0'; c <= u'9'; ++c) EXPECT_TRUE(isAsciiDigit(QChar(c)));
  // '/' and ':' are the direct neighbours of '0' and '9'. The escapes are a Bengali zero, an
  // Arabic-Indic three, an extended Arabic-Indic three, a fullwidth five and a superscript two.
  for (char16_t c : {u'/', u':', u'a', u' ', u'\u09E6', u'\u0663', u'\u06F3', u'\uFF15', u'\u00B2'}) {
    EXPECT_FALSE(isAsciiDigit(QChar(c))) << "U+" << std::hex << unsigned(c);
  }

  struct Case {
    QString text;
    bool expected;
  };
  // Empty text is false, so a true answer also promises at least one digit.
  const std::vector<Case> cases = {
      {QStringLiteral("0123456789"), true}, {QStringLiteral("7"), true},     {QString(), false},
      {QStringLiteral("12a"), false},       {QStringLiteral("১২৩"), false},  {QStringLiteral("12 "), false},
      {QStringLiteral("-1"), false},        {QStringLiteral("1.5"), false},
  };
  for (const Case &c : cases) EXPECT_EQ(isAllAsciiDigits(c.text), c.expected) << textUtf8(c.text);
}

TEST(TextDecimalNumber, AcceptsTheUsualGrammarAndNothingElse) {
  // One side of the point may be empty but not both, so "5." and ".5" pass while "." fails below.
  for (const char *valid : {"0", "5", "-5", "+5", "1.5", ".5", "5.", "1e3", "1E3", "-1.25e-3", "+.5E+2", "007"}) {
    EXPECT_TRUE(isDecimalNumberText(QString::fromLatin1(valid))) << valid;
  }
  // An exponent needs digits before and after the "e" and must be an integer. Surrounding spaces
  // are refused, so a caller has to trim beforehand.
  for (const char *invalid : {"", ".", "-", "+", "-.", "e3", "1e", "1e+", "1 2", " 1", "1 ", "1,0", "1.2.3",
                              "--1", "+-1", "Infinity", "NaN", "inf", "0x10", "1e3.5", "1_000"}) {
    EXPECT_FALSE(isDecimalNumberText(QString::fromLatin1(invalid))) << invalid;
  }
  EXPECT_FALSE(isDecimalNumberText(QStringLiteral("১২")));
}

TEST(TextCut, NeverSplitsASurrogatePair) {
  const QString face = QStringLiteral("\U0001F600");  // two UTF-16 units
  struct Case {
    QString text;
    qsizetype max;
    QString expected;
  };
  // With "a", the face and "b" the units are a, high, low, b. A limit of 2 would end between the
  // halves, so the result backs up to "a", while a limit of 3 fits the whole pair. The result can
  // therefore be one unit shorter than the limit.
  const std::vector<Case> cases = {
      {QStringLiteral("abc"), 2, QStringLiteral("ab")},
      {QStringLiteral("abc"), 3, QStringLiteral("abc")},
      {QStringLiteral("abc"), 10, QStringLiteral("abc")},
      {QStringLiteral("abc"), 0, QString()},
      {QStringLiteral("abc"), -1, QString()},
      {QStringLiteral("a") + face + QStringLiteral("b"), 2, QStringLiteral("a")},
      {QStringLiteral("a") + face + QStringLiteral("b"), 3, QStringLiteral("a") + face},
      {face, 1, QString()},
      {face + face, 3, face},
      {QStringLiteral("ওষুধ"), 2, QStringLiteral("ওষ")},  // Bengali is one unit per character
  };
  for (const Case &c : cases) {
    const QString cut = cutToUtf16Length(c.text, c.max);
    EXPECT_EQ(textUtf8(cut), textUtf8(c.expected)) << textUtf8(c.text) << " to " << c.max;
    EXPECT_TRUE(QStringView(cut).isValidUtf16());
    // A negative limit counts as 0, hence the lower bound.
    EXPECT_LE(cut.size(), std::max<qsizetype>(c.max, 0));
  }
}

}  // namespace
}  // namespace tavro
