#include "platform/app_links.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(AppLinks, OnlyAbsoluteUrlsOfTheProgramsSchemesAreAppLinks) {
  struct Case {
    const char *text;
    bool link;
  };
  const Case cases[] = {
      {"tavrolinde://magic-login?token=abc", true},
      {"holvastrine://verify-email?status=success", true},
      {"brindexa:magic-login?token=abc", true},
      {"TAVROLINDE://magic-login?token=abc", true},
      {"https://app.example.com/login/magic?token=abc", false},
      {"tavrolinde-beta://magic-login", false},
      {"tavrolinde", false},
      {"--tavrolinde://x", false},
      {"tavrolinde://bad host/", false},
      {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(isAppLink(QString::fromUtf8(c.text)), c.link) << c.text;
}

TEST(AppLinks, TheFirstAppLinkAmongTheArgumentsIsTheLaunchLink) {
  EXPECT_EQ(launchLinkIn({QStringLiteral("--verbose"), QStringLiteral("brindexa://magic-login?token=1"),
                          QStringLiteral("tavrolinde://magic-login?token=2")}),
            QUrl(QStringLiteral("brindexa://magic-login?token=1")));
  EXPECT_EQ(launchLinkIn({QStringLiteral("--verbose"), QStringLiteral("https://example.com")}), std::nullopt);
  EXPECT_EQ(launchLinkIn({}), std::nullopt);
}

}  // namespace
}  // namespace tavro
