/*
 * Checks the label, tooltip and colours a role badge takes from its role, its two workspace flags
 * and an optional custom name. Each badge is built on a TokenPage, which supplies the language, so
 * the same data gives English text on one page and Bengali on another. The first test walks a
 * table of roles; the second gives one badge a custom name and switches its page's language while
 * the badge stands.
 */
#include "tavrolinde_mobile/src/widgets/role_badge.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(RoleBadgeTest, LabelsAndColoursByRole) {
  struct Case {
    OperatorRole role;
    bool motors, pharmacy;
    const char *english;
    const char *bengali;
    ColorToken text, badge;
  };
  // The flags reword the pharmacist, whose colours stay the same in all three rows, while a
  // supervisor with motors set is still "Supervisor".
  const Case cases[] = {
      {OperatorRole::owner, false, false, "Owner", "মালিক", ColorToken::accent, ColorToken::accentSubtle},
      {OperatorRole::admin, false, false, "Admin", "অ্যাডমিন", ColorToken::info, ColorToken::infoSubtle},
      // The motors test comes first, even in a workspace that also says pharmacy.
      {OperatorRole::pharmacist, true, true, "Salesman", "সেলসম্যান", ColorToken::success, ColorToken::successSubtle},
      {OperatorRole::pharmacist, false, true, "Pharmacist", "ফার্মাসিস্ট", ColorToken::success, ColorToken::successSubtle},
      {OperatorRole::pharmacist, false, false, "Staff", "স্টাফ", ColorToken::success, ColorToken::successSubtle},
      {OperatorRole::supervisor, true, false, "Supervisor", "সুপারভাইজার", ColorToken::info, ColorToken::infoSubtle},
      {OperatorRole::cashier, false, false, "Cashier", "ক্যাশিয়ার", ColorToken::warning, ColorToken::warningSubtle},
      {OperatorRole::viewer, false, false, "Viewer", "ভিউয়ার", ColorToken::fgMuted, ColorToken::surfaceSunken},
      {OperatorRole::unknown, false, false, "Unknown", "অজানা", ColorToken::fgMuted, ColorToken::surfaceSunken},
  };
  TokenPage english;
  TokenPage bengali(Brightness::light, true);
  for (const Case &c : cases) {
    auto *en = new RoleBadge({c.role, std::nullopt, c.motors, c.pharmacy}, english.page());
    auto *bn = new RoleBadge({c.role, std::nullopt, c.motors, c.pharmacy}, bengali.page());
    EXPECT_EQ(en->text(), QString::fromUtf8(c.english));
    EXPECT_EQ(bn->text(), QString::fromUtf8(c.bengali));
    EXPECT_EQ(en->toolTip(), QString::fromUtf8(c.english));  // no custom name: the label alone
    EXPECT_EQ(en->look().foreground, c.text) << c.english;
    EXPECT_EQ(en->look().background, c.badge) << c.english;
  }
}

TEST(RoleBadgeTest, CustomNameReplacesTheTextButTheTooltipNamesTheBaseRole) {
  TokenPage tokens;
  auto *badge = new RoleBadge({OperatorRole::cashier, QStringLiteral("Night shift"), false, true}, tokens.page());
  EXPECT_EQ(badge->text(), QStringLiteral("Night shift"));
  EXPECT_EQ(badge->toolTip(), QStringLiteral("Night shift · Cashier base"));
  EXPECT_EQ(badge->accessibleName(), badge->toolTip());
  EXPECT_EQ(badge->look().foreground, ColorToken::warning);
  // The badge already exists, so this checks that it renews its own texts: the custom name stays
  // as typed, while the base role in the tooltip is translated.
  tokens.setBengali(true);
  EXPECT_EQ(badge->text(), QStringLiteral("Night shift"));
  EXPECT_EQ(badge->toolTip(), QStringLiteral("Night shift · বেস: ক্যাশিয়ার"));
}

}  // namespace
}  // namespace tavro
