/*
 * Checks how a link to the program is recognised. isAppLink judges a single text, and launchLinkIn
 * picks at most one link out of a whole argument list, with or without the `--link` marker.
 */
#include "platform/app_links.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavro {
namespace {

TEST(AppLinks, OnlyAbsoluteUrlsOfTheProgramsSchemesAreAppLinks) {
  struct Case {
    const char *text;
    bool link;
  };
  // The scheme is compared whole and regardless of case, so `tavrolinde-beta` fails although it
  // begins like a known one. The slashes are not required, but the rest must still parse: a space
  // in the host spoils a good scheme.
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

TEST(AppLinks, AfterTheMarkerTheOneNextArgumentIsTheLinkWhateverFollows) {
  const QString link = QStringLiteral("tavrolinde://magic-login?token=1");
  struct Case {
    const char *name;
    QStringList arguments;
    std::optional<QUrl> expected;
  };
  // The marker turns the search into a fixed position. There is no falling back: `--link`, a web
  // address, then a good link gives nothing, and so does a good link placed before a final marker.
  const Case cases[] = {
      {"the link after the marker", {QStringLiteral("--link"), link}, QUrl(link)},
      {"what a broken quote added stays out of it",
       {QStringLiteral("--link"), link, QStringLiteral("-platformpluginpath"), QStringLiteral("\\\\host\\share")},
       QUrl(link)},
      {"the marker wins over an earlier bare link",
       {QStringLiteral("brindexa://magic-login?token=2"), QStringLiteral("--link"), link}, QUrl(link)},
      {"after the marker only an app link counts",
       {QStringLiteral("--link"), QStringLiteral("https://example.com"), link}, std::nullopt},
      {"a marker at the end carries nothing", {link, QStringLiteral("--link")}, std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(launchLinkIn(c.arguments), c.expected) << c.name;
}

}  // namespace
}  // namespace tavro
