// Linked sign-in accounts against the loopback API with a scripted Google sign-in, and the legal links of
// each vertical opened through the URL launcher.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/screens/settings/link_account_row.h"

#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Gives an empty string while the label is not shown. That lets the tests poll it from the moment
// the page opens, as an empty text matches neither "Linked" nor "Not linked".
QString statusOf(SettingsFixture &f) {
  auto *label = f.shown<QLabel>("settings-link-google-status");
  return label ? label->text() : QString();
}

TEST(LinkedSignIns, TheLastGoogleEntryWinsAndEverythingElseIsIgnored) {
  // Of the four entries, one has a provider that is not kept and one is a bare number. The two for
  // google share one key and the later address replaces the earlier, which leaves a single entry.
  const Json answer = parseJson(std::string_view(R"({"identities": [
      {"provider": "google", "email": "old@gmail.com"}, {"provider": "github", "email": "x@y"}, 7,
      {"provider": "google", "email": "rahima@gmail.com"}]})")).value();
  const auto linked = linkedIdentitiesFrom(answer);
  ASSERT_EQ(linked.size(), 1);
  EXPECT_EQ(linked.value(OAuthProvider::google), QStringLiteral("rahima@gmail.com"));
  EXPECT_TRUE(linkedIdentitiesFrom(Json::object()).isEmpty());
  const auto noMail = linkedIdentitiesFrom(parseJson(std::string_view(R"({"identities": [{"provider": "apple", "email": null}]})")).value());
  // An account can be linked without an email. The key has to be checked as well as the value,
  // because looking up an absent provider would also give no email.
  EXPECT_TRUE(noMail.contains(OAuthProvider::apple));
  EXPECT_EQ(noMail.value(OAuthProvider::apple), std::nullopt);
}

TEST(LinkedSignIns, OnlyGoogleIsOfferedAndALinkedRowIsInert) {
  SettingsFixture f;
  // Routed before the page opens, so its first load already finds the account linked.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/oauth/identities"),
                 okData(Json{{"identities", Json::array({Json{{"provider", "google"}, {"email", "rahima@gmail.com"}}})}}));
  f.open();
  ASSERT_TRUE(f.settleUntil([&] { return statusOf(f) == QLatin1String("Linked"); }));
  EXPECT_FALSE(f.shown("settings-link-apple"));
  EXPECT_EQ(f.shown<QLabel>("settings-link-google-email")->text(), QStringLiteral("rahima@gmail.com"));
  // Tapped or pressed, a linked row starts nothing; it is not drawn as a control that is off, so "Linked"
  // keeps the success colour.
  auto *row = f.shown<QPushButton>("settings-link-google");
  f.click("settings-link-google");
  row->click();
  // Expected to run out: a request or a message at any point in the wait would mean that one of
  // the two clicks started something.
  EXPECT_FALSE(f.settleUntil([&] { return !f.requestsTo("POST", "/api/auth/oauth/google/link").isEmpty() || !f.snack().isEmpty(); }, 80))
      << "a linked row started a link";
  auto *status = f.shown<QLabel>("settings-link-google-status");
  // Qt paints a disabled label from the palette's Disabled group, so the colour checked below in
  // the Active group would not be the one seen if the label were off.
  EXPECT_TRUE(status->isEnabled());
  EXPECT_EQ(status->palette().color(QPalette::Active, QPalette::WindowText), readableTextColor(ViraroziColors::of(&f.window), ColorToken::success));
}

TEST(LinkedSignIns, ALinkShowsLinkedAtOnceAndTheEmailAfterTheReload) {
  SettingsFixture f;
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/link"), okData(Json{{"linked", true}}));
  f.open();
  // Waiting for "Not linked" makes sure the first load has been answered before the route is
  // changed below. Otherwise that load could already report the account as linked.
  ASSERT_TRUE(f.settleUntil([&] { return statusOf(f) == QLatin1String("Not linked"); }));
  // Scripts the result of the next Google sign-in; no real browser or account takes part.
  f.oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-token-1"), QStringLiteral("rahima@gmail.com")});
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/oauth/identities"), [](const test::LoopbackHttpRequest &) {
    return okData(Json{{"identities", Json::array({Json{{"provider", "google"}, {"email", "rahima@gmail.com"}}})}});
  });
  f.click("settings-link-google");
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("Google account linked"));
  // Read straight after the message without another wait, so the status must follow from the reply
  // to the link request. The email has to be waited for, as it comes with the reload.
  EXPECT_EQ(statusOf(f), QStringLiteral("Linked"));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("settings-link-google-email") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("settings-link-google-email")->text(), QStringLiteral("rahima@gmail.com"));
  // Only the token is sent. The address that came with the sign-in is left out of the body.
  EXPECT_EQ(f.requestsTo("POST", "/api/auth/oauth/google/link").front().bodyJson(), (Json{{"id_token", "id-token-1"}}));
}

// Runs a refusal by the server and a sign-in that was cancelled. Both must end with the same
// message, an unlinked status and a row that can be used again.
TEST(LinkedSignIns, ARefusalOrACancelledBrowserCouldNotLinkAndRowsAreOffDuringALink) {
  for (bool cancelled : {false, true}) {
    SettingsFixture f;
    f.open();
    ASSERT_TRUE(f.settleUntil([&] { return statusOf(f) == QLatin1String("Not linked"); }));
    bool offDuringLink = false;
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/link"), [&](const test::LoopbackHttpRequest &) {
      // Samples the button while the server is handling the link request, which is the one moment
      // the row must be off. The answer below has a normal HTTP status, so the refusal lies in
      // linked being false.
      offDuringLink = !f.shown<QPushButton>("settings-link-google")->isEnabled();
      return okData(Json{{"linked", false}});
    });
    if (cancelled) {
      // An outcome without a value stands for a browser that was closed before it gave a token.
      f.oauth->outcomes.push_back(std::nullopt);
    } else {
      f.oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-token-1"), std::nullopt});
    }
    f.click("settings-link-google");
    ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
    EXPECT_EQ(f.snack(), QStringLiteral("Could not link Google account"));
    EXPECT_EQ(statusOf(f), QStringLiteral("Not linked"));
    EXPECT_TRUE(f.shown<QPushButton>("settings-link-google")->isEnabled());
    // The flag is set only by the request handler, and a cancelled sign-in has no token to send,
    // so it is checked for the refusal alone.
    if (!cancelled) {
      EXPECT_TRUE(offDuringLink);
    }
  }
}

TEST(LegalLinks, EachVerticalOpensItsOwnWebsiteAndARefusalIsTold) {
  for (BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::motors}) {
    SettingsFixture f({.vertical = vertical});
    // Set before the page opens so that it starts on the category holding the legal links.
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::dataPrivacy);
    f.open();
    const QString origin = publicWebsiteOriginForVertical(vertical);
    f.click("legal-privacy-policy");
    f.click("legal-terms");
    // Stops the test if a link is missing, since the lines below index into the list.
    ASSERT_EQ(f.browser->launched.size(), 2);
    EXPECT_EQ(f.browser->launched[0], QUrl(origin + QStringLiteral("/privacy")));
    EXPECT_EQ(f.browser->launched[1], QUrl(origin + QStringLiteral("/terms")));
    EXPECT_TRUE(f.snack().isEmpty());
  }
  SettingsFixture f({.vertical = BusinessVertical::gadget});
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::dataPrivacy);
  f.open();
  // After a switch to a motors workspace the links follow it.
  test::activateVertical(f.container, BusinessVertical::motors);
  // Gives the page time to take up the new vertical; a click made at once could still use the old
  // website.
  f.settle(60);
  f.click("legal-terms");
  ASSERT_FALSE(f.browser->launched.isEmpty());
  EXPECT_EQ(f.browser->launched.last(), QUrl(publicWebsiteOriginForVertical(BusinessVertical::motors) + QStringLiteral("/terms")));
  // From here the scripted browser refuses to open links, and the page must say so instead of
  // staying silent.
  f.browser->opens = false;
  f.click("legal-privacy-policy");
  EXPECT_EQ(f.snack(), QStringLiteral("Could not open"));
  // Keeps the checks above meaningful: if both verticals had the same website, links that ignored
  // the vertical would pass as well.
  EXPECT_NE(publicWebsiteOriginForVertical(BusinessVertical::gadget), publicWebsiteOriginForVertical(BusinessVertical::motors));
}

}  // namespace
}  // namespace tavro::settings_test
