#include "tavrolinde_shared/src/utils/bn_digits.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavro::bn_digits_test {

TEST(BnDigits, ReplacesAsciiDigitsAndKeepsEverythingElse) {
  EXPECT_EQ(toBnDigits(u"0123456789"), QStringLiteral("০১২৩৪৫৬৭৮৯"));
  EXPECT_EQ(toBnDigits(u"Tk 1,250.50 (x2)"), QStringLiteral("Tk ১,২৫০.৫০ (x২)"));
  // Digits of other scripts are not ASCII digits and stay.
  EXPECT_EQ(toBnDigits(u"০১ ٣ ７ 𝟗"), QStringLiteral("০১ ٣ ７ 𝟗"));
  EXPECT_EQ(toBnDigits(u"a\U0001F600" "5"), QStringLiteral("a\U0001F600৫"));
  EXPECT_EQ(toBnDigits(u"/:"), QStringLiteral("/:"));  // the neighbours of '0' and '9'
  EXPECT_EQ(toBnDigits(QString()), QString());
}

TEST(BnDigits, BengaliDigitsReadBackAsAscii) {
  EXPECT_EQ(fromBnDigits(u"০১২৩৪৫৬৭৮৯"), QStringLiteral("0123456789"));
  EXPECT_EQ(fromBnDigits(u"GRN-০০০০১২ 7"), QStringLiteral("GRN-000012 7"));
  EXPECT_EQ(fromBnDigits(u"\u09E5\u09F0 ٣"), QStringLiteral("\u09E5\u09F0 ٣"));  // the neighbours of ০ and ৯, another script's digit
  EXPECT_EQ(fromBnDigits(toBnDigits(u"Tk 1,250.50")), QStringLiteral("Tk 1,250.50"));
}

}  // namespace tavro::bn_digits_test
