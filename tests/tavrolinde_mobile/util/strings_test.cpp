#include "tavrolinde_mobile/src/util/strings.h"

#include <QString>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace tavro::strings_test {

TEST(TextRulesBarcode, AcceptsFourToThirtyTwoAsciiLettersDigitsAndHyphens) {
  struct Case {
    QString code;
    std::optional<QString> expected;
  };
  const QString len32 = QString(32, u'7');
  const std::vector<Case> cases = {
      {QStringLiteral("8901234567890"), QStringLiteral("8901234567890")},
      {QStringLiteral("  ABC-123x \t"), QStringLiteral("ABC-123x")},        // trimmed, case kept
      {QStringLiteral("\uFEFF1234\u00A0"), QStringLiteral("1234")},          // a pasted mark and no-break space
      {QStringLiteral("abcd"), QStringLiteral("abcd")},                      // 4: the lower bound
      {QStringLiteral("----"), QStringLiteral("----")},
      {len32, len32},                                                        // 32: the upper bound
      {QStringLiteral("abc"), std::nullopt},                                 // 3
      {QString(33, u'7'), std::nullopt},                                     // 33
      {QStringLiteral("  abc  "), std::nullopt},                             // 3 once trimmed
      {QStringLiteral("12 34"), std::nullopt},                               // a space inside
      {QStringLiteral("12_34"), std::nullopt},
      {QStringLiteral("1234\n"), QStringLiteral("1234")},                    // a scanner's line end is trimmed
      {QStringLiteral("12\n34"), std::nullopt},
      {QStringLiteral("ÄBCD"), std::nullopt},                                // a non-ASCII letter
      {QStringLiteral("১২৩৪"), std::nullopt},                                // Bengali digits
      {QStringLiteral("１２３４"), std::nullopt},                            // full-width digits
      {QString(), std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(normalizeBarcode(c.code), c.expected) << c.code.toStdString();
    EXPECT_EQ(isValidBarcode(c.code), c.expected.has_value()) << c.code.toStdString();
  }
}

TEST(TextRulesDigits, CountsGroupTheirThousandsInEitherDigits) {
  const struct {
    qint64 value;
    const char *english;
    const char *bengali;
  } cases[] = {
      {0, "0", "০"},
      {999, "999", "৯৯৯"},
      {5228, "5,228", "৫,২২৮"},
      {-1250, "-1,250", "-১,২৫০"},
      {-999, "-999", "-৯৯৯"},
      {1234567, "1,234,567", "১,২৩৪,৫৬৭"},
      {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808", "-৯,২২৩,৩৭২,০৩৬,৮৫৪,৭৭৫,৮০৮"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(localizedCount(c.value, false), QString::fromUtf8(c.english));
    EXPECT_EQ(localizedCount(c.value, true), QString::fromUtf8(c.bengali));
  }
}

TEST(TextRulesDigits, BengaliDigitsOnlyWhenAsked) {
  EXPECT_EQ(localizedInt(1250, true), QStringLiteral("১২৫০"));
  EXPECT_EQ(localizedInt(1250, false), QStringLiteral("1250"));
  EXPECT_EQ(localizedInt(-9876543210, true), QStringLiteral("-৯৮৭৬৫৪৩২১০"));
  EXPECT_EQ(localizedInt(0, true), QStringLiteral("০"));
  EXPECT_EQ(localizedInt(std::numeric_limits<qint64>::min(), true), QStringLiteral("-৯২২৩৩৭২০৩৬৮৫৪৭৭৫৮০৮"));
  EXPECT_EQ(toBengaliDigits(QStringLiteral("Qty 12, ৳ 3.50"), true), QStringLiteral("Qty ১২, ৳ ৩.৫০"));
  const QString text = QStringLiteral("Qty 12");
  EXPECT_EQ(toBengaliDigits(text, false), text);
}

}  // namespace tavro::strings_test
