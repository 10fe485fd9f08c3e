#include "tavrolinde_mobile/src/util/platform_brand.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro::platform_brand_test {

TEST(TextRulesPlatformBrand, ReplacesTheProductNameWithTheEditionBrand) {
  struct Case {
    QString text;
    std::optional<QString> brand;
    QString expected;
  };
  const QString text = QStringLiteral("Welcome to Tavrolinde. Tavrolinde keeps your stock.");
  const std::vector<Case> cases = {
      {text, QStringLiteral("GadgetDesk"), QStringLiteral("Welcome to GadgetDesk. GadgetDesk keeps your stock.")},
      {text, std::nullopt, text},
      {text, QStringLiteral("Tavrolinde"), text},
      {text, QString(), text},            // a blank brand never erases the name
      {text, QStringLiteral("  "), text},
      {QString(), QStringLiteral("GadgetDesk"), QString()},
      {QStringLiteral("tavrolinde TAVROLINDE"), QStringLiteral("X"), QStringLiteral("tavrolinde TAVROLINDE")},
      {QStringLiteral("টাভরোলিন্দে Tavrolinde"), QStringLiteral("মোটরঘর"), QStringLiteral("টাভরোলিন্দে মোটরঘর")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(interpolatePlatformBrand(c.text, c.brand), c.expected) << c.text.toStdString();
  }
}

}  // namespace tavro::platform_brand_test
