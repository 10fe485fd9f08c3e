#include "tavrolinde_mobile/src/util/imei.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace imei_test {

TEST(Imei, ShapeAndCheckDigit) {
  struct Case {
    const char *text;
    bool shaped;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"490154203237518", true, true},  // 8 is the check digit of the first fourteen
      {"490154203237517", true, false},  // last digit changed
      {"490154203237519", true, false},
      {"356938035643809", true, true},
      {"352099001761481", true, true},
      {"352099001761482", true, false},
      {"012345678901237", true, true},
      {"012345678901230", true, false},
      {"940154203237518", true, false},  // two digits swapped
      {" 490154203237518\t", true, true},  // trimmed first
      {"49015420323751", false, false},    // 14 digits
      {"4901542032375180", false, false},  // 16 digits
      {"49015420323751A", false, false},
      {"49015-4203237518", false, false},  // separators are not stripped by the checks
      {"৪৯০১৫৪২০৩২৩৭৫১৮", false, false},  // Bengali digits
      {"", false, false},
  };
  for (const Case &c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isImeiShaped(text), c.shaped) << c.text;
    EXPECT_EQ(isLikelyValidImei(text), c.valid) << c.text;
  }
  // Of the ten possible last digits exactly one passes.
  int passing = 0;
  for (char last = '0'; last <= '9'; ++last) {
    passing += isLikelyValidImei(QStringLiteral("35693803564380") + QChar(last)) ? 1 : 0;
  }
  EXPECT_EQ(passing, 1);
}

TEST(Imei, NormalisingKeepsOnlyAsciiDigits) {
  EXPECT_EQ(normalizeImei(u"49-0154 2032/37518"), u"490154203237518");
  EXPECT_EQ(normalizeImei(QString::fromUtf8("IMEI: ৪৯0")), u"0");
  EXPECT_EQ(normalizeImei(u""), u"");
  EXPECT_TRUE(isLikelyValidImei(normalizeImei(u"IMEI 49-015420-323751-8")));
}

}  // namespace imei_test
}  // namespace tavro
