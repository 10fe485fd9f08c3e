#include "tavrolinde_mobile/src/util/product_subtitle.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro::product_subtitle_test {

TEST(TextRulesProductSubtitle, GenericNameWithStrengthElseStrengthWithForm) {
  struct Case {
    const char *generic;
    const char *strength;
    const char *form;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"Paracetamol", "500 mg", "Tablet", "Paracetamol • 500 mg"},  // the form only without a generic name
      {" Paracetamol ", "  ", "Tablet", "Paracetamol"},
      {"", "500 mg", "Tablet", "500 mg • Tablet"},
      {" \t", "500 mg", "", "500 mg"},
      {"", "", "Syrup", "Syrup"},
      {"", "", "", ""},
      {"প্যারাসিটামল", "৫০০ মি.গ্রা.", "", "প্যারাসিটামল • ৫০০ মি.গ্রা."},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(productSubtitleLine(QString::fromUtf8(c.generic), QString::fromUtf8(c.strength),
                                  QString::fromUtf8(c.form))
                  .toStdString(),
              c.expected);
  }
  EXPECT_EQ(productSubtitleLine(QString(), QStringLiteral("5 ml")), QStringLiteral("5 ml"));
}

}  // namespace tavro::product_subtitle_test
