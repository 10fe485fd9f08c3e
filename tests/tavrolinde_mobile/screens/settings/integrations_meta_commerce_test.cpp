// The Facebook & Instagram page in the real window over a loopback server: who may see it, its loading,
// failure and coming-soon views, the feed switch and the Conversions API under the manager PIN with the
// bodies they send, the feed address, the Pixel, and the failure texts.
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_screen.h"
#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tests/tavrolinde_mobile/screens/settings/integrations_fixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Only the role differs from the default setup, so a test that compares roles changes nothing
// else.
SettingsSetup asRole(const char *role) {
  SettingsSetup setup;
  setup.user = SettingsUser{QString::fromLatin1(role)};
  return setup;
}

// The refused roles are checked for the request count as well as the view: a page that loaded the
// configuration and then hid it would fail on the zero.
TEST(IntegrationsMetaCommerce, OnlyAnOwnerOrAdminSeesThePageAndNothingIsLoadedForOthers) {
  for (const char *role : {"cashier", "pharmacist", "viewer"}) {
    // Names the role in any failure reported inside the loop, including one raised within the
    // rig's helpers.
    SCOPED_TRACE(role);
    IntegrationsRig rig(asRole(role));
    rig.open("/home/settings/facebook", "meta-commerce-not-allowed");
    EXPECT_TRUE(rig.showsText(QStringLiteral("Only an owner or admin can change Facebook settings.")));
    EXPECT_FALSE(rig.shows("meta-feed-enabled-switch"));
    EXPECT_EQ(rig.count("GET", "/api/meta-commerce"), 0);
  }
  for (const char *role : {"owner", "admin"}) {
    IntegrationsRig rig(asRole(role));
    rig.openCommerce();
    EXPECT_FALSE(rig.shows("meta-commerce-not-allowed")) << role;
  }
}

// Walks through three loads of the same address: one that fails, a retry held open, and a reload
// held open. The request counts 2 and 3 mark that the second and third have reached the server, so
// the checks after them look at a load that is really in flight.
TEST(IntegrationsMetaCommerce, AFailureShowsRetryAndAReloadKeepsWhatShowsUntilItsAnswer) {
  IntegrationsRig rig;
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce"), errorCode(500, "server_error"));
  rig.open("/home/settings/facebook", "meta-commerce-error");
  EXPECT_TRUE(rig.showsText(QStringLiteral("Could not load")));
  EXPECT_TRUE(rig.showsText(QStringLiteral("Loading the Facebook settings needs an internet connection.")));

  // The gate holds the answer back until release is called, which turns the moment between request
  // and reply into a state that can be examined.
  auto gate = test::LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(metaConfig());
  held.gate = gate;
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce"), held);
  rig.fixture.click("meta-commerce-retry");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.count("GET", "/api/meta-commerce") == 2; }));
  // This wait is meant to run out. Its condition describes the unwanted change, so the false
  // result shows that the error stayed and no loading view appeared at any check during the wait,
  // not just at its end.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.shows("meta-commerce-error") || rig.shows("meta-commerce-loading"); }, 60)) << "the retry hid the error";
  EXPECT_TRUE(rig.shows("meta-commerce-error")) << "the error stays while the retry runs";
  EXPECT_FALSE(rig.shows("meta-commerce-loading"));
  gate->release();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-feed-enabled-switch"); }));

  // A reload the page itself did not ask for (another screen invalidating it) keeps the page too.
  auto second = test::LoopbackHttpGate::create();
  // The first gate is already released and would let the answer straight through, so the held
  // response gets a new one.
  held.gate = second;
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce"), held);
  rig.fixture.container.invalidate(metaCommerceProvider);
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.count("GET", "/api/meta-commerce") == 3; }));
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.shows("meta-feed-enabled-switch") || rig.shows("meta-commerce-loading"); }, 80)) << "the reload hid the page";
  EXPECT_TRUE(rig.shows("meta-feed-enabled-switch"));
  EXPECT_FALSE(rig.shows("meta-commerce-loading"));
  // Lets the held answer go, so that no request is still waiting when the rig is torn down.
  second->release();
}

TEST(IntegrationsMetaCommerce, AnIntegrationNotAvailableSaysComingSoon) {
  IntegrationsRig rig({}, metaConfig(Json{{"available", false}}));
  rig.open("/home/settings/facebook", "meta-commerce-not-available");
  EXPECT_TRUE(rig.showsText(QStringLiteral("Coming soon")));
  // Coming soon replaces the controls and is kept apart from the refusal by role, which has a view
  // of its own.
  EXPECT_FALSE(rig.shows("meta-feed-enabled-switch"));
  EXPECT_FALSE(rig.shows("meta-commerce-not-allowed"));
}

// A click on the switch only asks for the PIN. The box changes when a later load of the
// configuration says so, which is why it is checked for staying off after the click and again
// after the cancel.
TEST(IntegrationsMetaCommerce, TheFeedSwitchAsksThePinAndMovesOnlyWithTheReloadedConfiguration) {
  IntegrationsRig rig;
  rig.openCommerce();
  auto *toggle = rig.fixture.shown<QCheckBox>("meta-feed-enabled-switch");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_TRUE(rig.shows("meta-chip-not-configured"));

  toggle->click();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-feed-pin"); }));
  EXPECT_TRUE(rig.shows("meta-pin-reason"));
  EXPECT_FALSE(toggle->isChecked()) << "the switch waits for the server";
  rig.fixture.click("manager-pin-cancel");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.shows("meta-feed-pin"); }));
  // Gives a wrongly sent save time to arrive; a count read right after the cancel could miss it.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.count("PUT", "/api/meta-commerce") > 0; }, 60)) << "a cancelled PIN saved";
  EXPECT_EQ(rig.count("PUT", "/api/meta-commerce"), 0);
  EXPECT_FALSE(toggle->isChecked());

  // The changed configuration is served before the PIN is entered, because the reload after the
  // save must find it. The switch turns on through that reload and not through the reply to the
  // save.
  rig.serveConfig(metaConfig(Json{{"feed_enabled", true}}));
  toggle->click();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-pin-reason"); }));
  rig.fixture.type("meta-pin-reason", QStringLiteral("going live"));
  rig.enterPin("meta-feed-pin", "meta-feed-pin-submit", QStringLiteral("1234"));
  EXPECT_EQ(rig.snack(), QStringLiteral("Product feed turned on"));
  // The bodies are compared whole, so an extra key fails too. That is how the reason typed above
  // is shown to stay out of the request, and the PIN goes as a hash and not as its digits.
  EXPECT_EQ(rig.lastBody("PUT", "/api/meta-commerce"),
            (Json{{"feed_enabled", true}, {"manager_pin_hash", rig.pinHash(QStringLiteral("1234")).toStdString()}, {"manager_user_id", "usr_owner_1"}}))
      << "no reason is sent";
  ASSERT_TRUE(rig.fixture.settleUntil([&] {
    // Looked up again on each try instead of using the pointer from above, since the reload may
    // have rebuilt the switch.
    auto *now = rig.fixture.shown<QCheckBox>("meta-feed-enabled-switch");
    return now && now->isChecked();
  }));
  EXPECT_TRUE(rig.shows("meta-chip-configured"));
}

TEST(IntegrationsMetaCommerce, WithoutASignedInUserIdNoPinDialogOpens) {
  IntegrationsRig rig;
  rig.openCommerce();
  // The same user with only the id emptied, set on the workspace that is already active. The
  // session still counts as signed in, so the missing id is the one thing that can stop the
  // dialog.
  AuthUser nameless = settingsUser(SettingsUser{});
  nameless.id.clear();
  rig.fixture.container.notifier(authNotifierProvider)
      .setAuthState(Authenticated{*rig.fixture.container.notifier(workspacesProvider).active(), nameless, false});
  // Gives the new sign-in state time to reach the page before the switch is clicked.
  SettingsFixture::settle(60);
  rig.fixture.shown<QCheckBox>("meta-feed-enabled-switch")->click();
  EXPECT_EQ(rig.snack(), QStringLiteral("Sign in required to change settings"));
  EXPECT_FALSE(rig.shows("meta-feed-pin"));
  EXPECT_EQ(rig.count("PUT", "/api/meta-commerce"), 0);
}

TEST(IntegrationsMetaCommerce, TheFeedAddressJoinsTheOriginAndThePathWithOneSlash) {
  const struct {
    const char *origin;
    std::optional<QString> path;
    std::optional<QString> address;
  } cases[] = {{"https://api.shop.test/", QStringLiteral("/feed/x.csv"), QStringLiteral("https://api.shop.test/feed/x.csv")},
               {"https://api.shop.test", QStringLiteral("/feed/x.csv"), QStringLiteral("https://api.shop.test/feed/x.csv")},
               {"https://api.shop.test//", QStringLiteral("/f.csv"), QStringLiteral("https://api.shop.test//f.csv")},
               {"https://api.shop.test", std::nullopt, std::nullopt},
               {"", QStringLiteral("/feed/x.csv"), std::nullopt}};
  for (const auto &c : cases) EXPECT_EQ(metaFeedUrl(QString::fromLatin1(c.origin), c.path), c.address) << c.origin;

  IntegrationsRig rig;
  rig.openCommerce();
  // On the page the origin is that of the loopback server, whose address is only known at run
  // time, so the expected text is built from it.
  const QString address = rig.fixture.server.origin() + QStringLiteral("/feed/x.csv");
  EXPECT_EQ(rig.text("meta-feed-url"), address);
  rig.fixture.click("meta-feed-copy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
  EXPECT_EQ(rig.snack(), QStringLiteral("Feed URL copied"));

  // A null path takes away the button for a new address along with the address itself.
  IntegrationsRig bare({}, metaConfig(Json{{"feed_path", nullptr}}));
  bare.openCommerce();
  EXPECT_FALSE(bare.shows("meta-feed-url"));
  EXPECT_FALSE(bare.shows("meta-feed-regenerate"));
}

// Leaves the confirmation twice, once by its cancel button and once with Escape, before accepting
// it. Both ways out must count as no.
TEST(IntegrationsMetaCommerce, RegeneratingAsksFirstSendsNoPinAndShowsTheNewAddress) {
  IntegrationsRig rig;
  rig.openCommerce();
  rig.fixture.click("meta-feed-regenerate");
  rig.press("settings-confirm-cancel");
  SettingsFixture::settle(60);
  rig.fixture.click("meta-feed-regenerate");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-feed-regenerate-confirm"); }));
  QTest::keyClick(rig.fixture.shown("meta-feed-regenerate-confirm"), Qt::Key_Escape);
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.shows("meta-feed-regenerate-confirm"); }));
  // One wait serves both dismissals, as a request from either would raise the count.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.count("POST", "/api/meta-commerce/regenerate-feed-token") > 0; }, 60)) << "cancel and a dismissal regenerated";
  EXPECT_EQ(rig.count("POST", "/api/meta-commerce/regenerate-feed-token"), 0);

  // Routed ahead of the confirmation so that the reload after it brings the new path to the page.
  rig.serveConfig(metaConfig(Json{{"feed_path", "/feed/new-secret.csv"}}));
  rig.fixture.click("meta-feed-regenerate");
  rig.press("meta-feed-regenerate-confirm");
  EXPECT_EQ(rig.snack(), QStringLiteral("New feed URL generated — update it in Commerce Manager"));
  // Exactly one request over the whole test also rules out a late one from the two dismissed
  // dialogs.
  EXPECT_EQ(rig.count("POST", "/api/meta-commerce/regenerate-feed-token"), 1);
  EXPECT_FALSE(rig.shows("meta-feed-pin"));
  const QString fresh = rig.fixture.server.origin() + QStringLiteral("/feed/new-secret.csv");
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.text("meta-feed-url") == fresh; }));
}

TEST(IntegrationsMetaCommerce, ThePixelFieldTakesDigitsOnlyAndIsCheckedBeforeItIsSent) {
  IntegrationsRig rig;
  rig.openCommerce();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-pixel-id-field"); }));
  auto *pixel = rig.fixture.shown<QLineEdit>("meta-pixel-id-field");
  EXPECT_EQ(pixel->text(), QStringLiteral("998877665")) << "taken from the server";
  pixel->clear();
  // Typed through the field so that its input filter is applied. The letters are dropped and 1234
  // remains, one digit short of the minimum of five, so the save is refused on the page and
  // nothing is posted.
  rig.fixture.type("meta-pixel-id-field", QStringLiteral("12ab34"));
  EXPECT_EQ(pixel->text(), QStringLiteral("1234"));
  rig.fixture.click("meta-pixel-save");
  EXPECT_EQ(rig.snack(), QStringLiteral("The Pixel ID must be 5–20 digits."));
  EXPECT_EQ(rig.count("POST", "/api/site-config"), 0);

  // The edges of the rule: five digits are the shortest accepted, the 21st digit of a longer
  // number is not taken, so 20 are sent, and an empty field is allowed and sends an empty string.
  const struct {
    QString typed;
    std::string sent;
  } saves[] = {{QStringLiteral("12345"), "12345"},
               {QStringLiteral("123456789012345678901"), "12345678901234567890"},
               {QString(), ""}};
  for (const auto &s : saves) {
    // Every round ends in the same message, so without clearing it the check below could be met by
    // the one from the round before.
    rig.clearSnack();
    pixel->clear();
    if (!s.typed.isEmpty()) rig.fixture.type("meta-pixel-id-field", s.typed);
    rig.fixture.click("meta-pixel-save");
    EXPECT_EQ(rig.snack(), QStringLiteral("Pixel settings saved"));
    // The domain verification goes along with each save although the test never touches it, so
    // saving the Pixel must not leave it out.
    EXPECT_EQ(rig.lastBody("POST", "/api/site-config"), (Json{{"meta_pixel_id", s.sent}, {"meta_domain_verification", "fb-verify-abc"}}));
  }
  // The fields keep what was typed while the settings reload after the save.
  rig.fixture.type("meta-pixel-id-field", QStringLiteral("55555"));
  rig.fixture.click("meta-pixel-save");
  // Five requests are the one made on opening plus one reload after each of four saves, three in
  // the loop and this one.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/site-config")) >= 5; }));
  // The server counts a request before its answer has been handled, so the end of loading is
  // awaited separately.
  EXPECT_TRUE(rig.fixture.settleUntil([&] {
    return !rig.fixture.container.read(metaPixelSettingsProvider).isLoading();
  })) << "the reload's answer is in";
  // The server still answers with 998877665, so a reload that refilled the field would show here.
  EXPECT_EQ(rig.fixture.shown<QLineEdit>("meta-pixel-id-field")->text(), QStringLiteral("55555"));
}

// The Pixel settings come from /api/site-config and the rest of the page from /api/meta-commerce.
// A failure of the first must stay within its own section, which offers its own retry.
TEST(IntegrationsMetaCommerce, AFailedPixelLoadShowsItsRetryRowAndTheRestWorks) {
  IntegrationsRig rig;
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "server_error"));
  rig.openCommerce();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-pixel-error"); }));
  EXPECT_FALSE(rig.shows("meta-pixel-id-field"));
  EXPECT_TRUE(rig.enabled("meta-capi-save"));
  // The working answer is in place before the retry is clicked, since the click sends the request.
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), okData(Json{{"meta_pixel_id", "4242424242"}}));
  rig.fixture.click("meta-pixel-retry");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-pixel-id-field"); }));
  EXPECT_EQ(rig.fixture.shown<QLineEdit>("meta-pixel-id-field")->text(), QStringLiteral("4242424242"));
}

// In the body a missing capi_token and a null one mean different things: missing leaves the stored
// token alone, null clears it. The blocks check a save with a new token, a save without one, and a
// clear.
TEST(IntegrationsMetaCommerce, TheConversionsApiSendsWhatWasChangedUnderThePin) {
  const QString token16 = QStringLiteral("EAAB1234567890ab");
  {
    IntegrationsRig rig;
    rig.openCommerce();
    // The length is checked after trimming: the text has 19 characters with its spaces but 15
    // without, one below the limit of 16. The refusal comes before any PIN is asked for.
    rig.fixture.type("meta-capi-token-field", QStringLiteral("  EAAB1234567890a  "));
    rig.fixture.click("meta-capi-save");
    EXPECT_EQ(rig.snack(), QStringLiteral("The token must be at least 16 characters."));
    EXPECT_FALSE(rig.shows("meta-capi-pin"));

    auto *level = rig.fixture.shown<QComboBox>("meta-sharing-dropdown");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->count(), 3);
    level->setCurrentIndex(1);
    // Qt sends activated only for a choice made by the user and not for setCurrentIndex, so the
    // test sends it itself. Index 1 is the level that goes out as "enhanced".
    emit level->activated(1);
    rig.fixture.shown<QLineEdit>("meta-capi-token-field")->setText(QStringLiteral(" ") + token16 + QStringLiteral(" "));
    rig.clearSnack();
    rig.fixture.click("meta-capi-save");
    rig.enterPin("meta-capi-pin", "meta-capi-pin-submit", QStringLiteral("1234"));
    EXPECT_EQ(rig.snack(), QStringLiteral("Conversions API settings saved"));
    EXPECT_EQ(rig.lastBody("PUT", "/api/meta-commerce"),
              (Json{{"data_sharing_level", "enhanced"}, {"capi_token", token16.toStdString()},
                    {"manager_pin_hash", rig.pinHash(QStringLiteral("1234")).toStdString()}, {"manager_user_id", "usr_owner_1"}}));
    EXPECT_TRUE(rig.fixture.shown<QLineEdit>("meta-capi-token-field")->text().isEmpty()) << "emptied after the save";

    rig.clearSnack();
    // The token field is empty after the first save, so this second save must carry the level and
    // leave the token key out entirely.
    rig.fixture.click("meta-capi-save");
    rig.enterPin("meta-capi-pin", "meta-capi-pin-submit", QStringLiteral("1234"));
    EXPECT_EQ(rig.snack(), QStringLiteral("Conversions API settings saved"));
    const Json levelOnly = rig.lastBody("PUT", "/api/meta-commerce");
    EXPECT_EQ(levelOnly.value("data_sharing_level", ""), "enhanced");
    EXPECT_FALSE(levelOnly.contains("capi_token"));
  }
  {
    IntegrationsRig rig({}, metaConfig(Json{{"capi_configured", true}}));
    rig.openCommerce();
    EXPECT_TRUE(rig.showsText(QStringLiteral("A token is stored — leave blank to keep it. The token is never shown back.")));
    rig.fixture.click("meta-capi-clear");
    rig.enterPin("meta-capi-pin", "meta-capi-pin-submit", QStringLiteral("1234"));
    EXPECT_EQ(rig.snack(), QStringLiteral("Token cleared"));
    // Clearing sends an explicit null and no sharing level, so it cannot change the level as a
    // side effect.
    EXPECT_EQ(rig.lastBody("PUT", "/api/meta-commerce"),
              (Json{{"capi_token", nullptr}, {"manager_pin_hash", rig.pinHash(QStringLiteral("1234")).toStdString()}, {"manager_user_id", "usr_owner_1"}}));
  }
  IntegrationsRig plain;
  plain.openCommerce();
  EXPECT_FALSE(plain.shows("meta-capi-clear")) << "nothing stored, nothing to clear";
}

// Each case fails the same save in another way. Two PIN codes share one text, a message sent by
// the server is shown as it came, and a dropped connection is told as being offline, with a note
// that nothing was queued.
TEST(IntegrationsMetaCommerce, AFailedSaveShowsItsTextAndKeepsTheTokenOutOfTheLogs) {
  const QString token = QStringLiteral("EAABsecretToken0001");
  const struct {
    LoopbackHttpResponse answer;
    QString shown;
  } cases[] = {
      {errorCode(422, "pin_invalid"), QStringLiteral("Wrong manager PIN.")},
      {errorCode(422, "pin_invalid_hash"), QStringLiteral("Wrong manager PIN.")},
      {errorCode(500, "meta_creds_kek_missing"), QStringLiteral("The server encryption key is not configured — contact support.")},
      {test::api_client_support::errorCode(422, "capi_rejected", "Meta refused the token"), QStringLiteral("Meta refused the token")},
      {LoopbackHttpResponse::connectionReset(), QStringLiteral("You're offline — changing this needs a connection. The change was NOT queued.")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    IntegrationsRig rig;
    rig.fixture.server.route(QStringLiteral("PUT"), QStringLiteral("/api/meta-commerce"), c.answer);
    rig.openCommerce();
    // Set directly, so the field holds exactly the string that is searched for below.
    rig.fixture.shown<QLineEdit>("meta-capi-token-field")->setText(token);
    rig.fixture.click("meta-capi-save");
    rig.enterPin("meta-capi-pin", "meta-capi-pin-submit", QStringLiteral("1234"));
    EXPECT_EQ(rig.snack(), c.shown);
    // Unlike after a successful save, the token stays in the field, so the user can try again
    // without entering it anew.
    EXPECT_EQ(rig.fixture.shown<QLineEdit>("meta-capi-token-field")->text(), token) << "the field keeps its text";
    EXPECT_TRUE(rig.enabled("meta-capi-save"));
    // Goes through all recorded breadcrumbs after the failure, as an error path could put the
    // request body into one.
    for (const QString &crumb : Breadcrumbs::snapshot()) EXPECT_FALSE(crumb.contains(token)) << crumb.toStdString();
  }
  // With no message from the server the error code itself is shown, so an unknown code still gives
  // the user some text.
  EXPECT_EQ(metaRejectionMessage(false, MetaCommerceError{MetaCommerceErrorKind::rejected, QString(), QStringLiteral("odd_code")}), QStringLiteral("odd_code"));
  EXPECT_EQ(metaRejectionMessage(true, MetaCommerceError{MetaCommerceErrorKind::noWorkspace, QStringLiteral("No active workspace")}),
            QStringLiteral("No active workspace"));
}

}  // namespace
}  // namespace tavro::settings_test
