#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro::well_formed_utf16_test {

QString units(std::initializer_list<char16_t> list) {
  QString out;
  for (char16_t u : list) out += QChar(u);
  return out;
}

TEST(TextRulesWellFormed, ReplacesEveryUnpairedSurrogateAndKeepsPairs) {
  struct Case {
    QString input;
    QString expected;
  };
  const char16_t hi = 0xD83D, lo = 0xDE00, rep = 0xFFFD;  // U+1F600 is D83D DE00
  const std::vector<Case> cases = {
      {QStringLiteral("Napa \U0001F600 500"), QStringLiteral("Napa \U0001F600 500")},
      {units({u'a', hi}), units({u'a', rep})},                          // a lone high surrogate at the end
      {units({lo, u'a'}), units({rep, u'a'})},                          // a lone low surrogate
      {units({hi, u'x', lo}), units({rep, u'x', rep})},
      {units({hi, hi, lo}), units({rep, hi, lo})},                      // the next unit is examined afresh
      {units({hi, lo, lo}), units({hi, lo, rep})},
      {units({lo, hi}), units({rep, rep})},                             // reversed order is no pair
      {units({hi, hi}), units({rep, rep})},
      {units({0xDBFF, 0xDFFF}), units({0xDBFF, 0xDFFF})},               // the last code point
      {units({0xD800}), units({rep})},
      {units({0xDFFF}), units({rep})},
      {units({0xD7FF, 0xE000, rep}), units({0xD7FF, 0xE000, rep})},     // the neighbours are no surrogates
      {QString(), QString()},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(wellFormedUtf16(c.input), c.expected);
    EXPECT_EQ(isWellFormedUtf16(c.input), c.input == c.expected);
    EXPECT_TRUE(isWellFormedUtf16(wellFormedUtf16(c.input)));
    // Well-formed output survives UTF-8 and back unchanged.
    EXPECT_EQ(QString::fromUtf8(wellFormedUtf16(c.input).toUtf8()), c.expected);
  }
}

TEST(TextRulesWellFormed, WellFormedTextIsNotCopiedAndNothingStaysNothing) {
  const QString text = QStringLiteral("নাপা \U0001F48A");
  const QString same = wellFormedUtf16(text);
  EXPECT_EQ(same.constData(), text.constData());  // shared, not copied
  EXPECT_EQ(wellFormedUtf16OrNull(std::nullopt), std::nullopt);
  EXPECT_EQ(wellFormedUtf16OrNull(QString(QChar(0xDC00))), QString(QChar(0xFFFD)));
  EXPECT_EQ(wellFormedUtf16OrNull(QString()), QString());
}

}  // namespace tavro::well_formed_utf16_test
