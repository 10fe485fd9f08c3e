// Renders of the integrations pages in both languages and both themes: the Facebook & Instagram page coming
// soon, disconnected, connected with a sync result and with an invalid token; the connected apps page loading,
// empty and with three apps; and the assistant cards without links, with the chat link and with both.
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tests/tavrolinde_mobile/screens/settings/integrations_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavro::settings_test {
namespace {

// Calls render four times, in light and then dark with bengali off, then the same with bengali on.
// Each call gets a fresh SettingsSetup, so nothing a test changes in one look reaches the next.
// The size set here is only a starting value: a test that needs another takes the setup by value
// and overwrites it before building its rig.
void eachLook(const std::function<void(const SettingsSetup &)> &render) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SettingsSetup setup;
      setup.bengali = bengali;
      setup.brightness = brightness;
      setup.size = QSize(1100, 1700);
      render(setup);
    }
  }
}

TEST(IntegrationsGallery, TheFacebookAndInstagramPage) {
  // Each state lives in a block of its own, so its rig and loopback server are gone before the
  // next one is built. Four states in four looks make sixteen shots.
  eachLook([](const SettingsSetup &setup) {
    {
      IntegrationsRig rig(setup, metaConfig(Json{{"available", false}}));
      rig.open("/home/settings/facebook", "meta-commerce-not-available");
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-commerce-coming-soon")));
    }
    {
      IntegrationsRig rig(setup, metaConfig(Json{{"feed_path", "/feeds/meta/k3v9q2m7x1c8w4b6n0z5a2s7d9f3g1h8j6.csv"}}));
      rig.openCommerce();
      // The page can be open before its preview and its Pixel fields are there, because those come
      // from requests of their own. The shot waits for both, or it could catch one of them half
      // loaded.
      rig.fixture.settleUntil([&] { return rig.shows("meta-preview-included") && rig.shows("meta-pixel-id-field"); });
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-commerce-disconnected")));
    }
    {
      IntegrationsRig rig(setup, metaConfig(Json{{"feed_enabled", true}, {"capi_configured", true}, {"data_sharing_level", "enhanced"},
                                                 {"connect", connectedStatus("ok")}}));
      // Must be routed before the click that posts to it. The answer is a sync that stopped early:
      // ok is false with an error and truncated set, yet it carries counts, among them 23 + 9 + 41
      // = 73 dropped items under three reasons, so the summary has both progress and failure to
      // draw.
      rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/sync"),
                               okData(Json{{"ok", false}, {"pushed", 1820}, {"deleted", 12}, {"unchanged", 40211},
                                           {"dropped", {{"no_image", 23}, {"no_brand_or_gtin", 9}, {"weight_priced", 41}}}, {"truncated", true},
                                           {"error", "rate_limited"}}));
      rig.openCommerce();
      rig.fixture.click("meta-connect-sync");
      rig.fixture.settleUntil([&] { return rig.shows("meta-sync-summary"); });
      // Any message the sync raised is removed first, so the picture holds the page and its
      // summary without a snack over them.
      rig.clearSnack();
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-commerce-connected")));
    }
    {
      IntegrationsRig rig(setup, metaConfig(Json{{"connect", connectedStatus("token_invalid")}}));
      rig.openCommerce();
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-commerce-token-warning")));
    }
  });
}

// The page with its feed preview still being read, and the dialog that hands over the sign-in link when the
// browser does not open it.
TEST(IntegrationsGallery, ThePreviewLoadingAndTheConnectLinkDialog) {
  eachLook([](SettingsSetup setup) {
    {
      IntegrationsRig rig(setup);
      // A stalled answer keeps the preview in its loading state for as long as the shot needs. It
      // has to be in place before the page opens and asks for the preview.
      rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/meta-commerce/preview"), LoopbackHttpResponse::stalled());
      rig.openCommerce();
      // Waiting for the Pixel field as well leaves the preview as the part still loading in the
      // picture.
      ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-preview-loading") && rig.shows("meta-pixel-id-field"); }));
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-commerce-preview-loading")));
    }
    // Changes this look's copy only, and affects just the rig built below, since a rig takes its
    // setup when it is constructed.
    setup.size = QSize(1280, 720);
    IntegrationsRig rig(setup);
    rig.fixture.server.route(QStringLiteral("POST"), QStringLiteral("/api/meta-commerce/connect/start"),
                             okData(Json{{"dialog_url", "https://www.facebook.com/dialog/oauth?client_id=118700551234402&state=k3v9q2m7x1c8"}}));
    // Makes the scripted browser refuse the sign-in link, which is what brings up the dialog with
    // the address in it.
    rig.fixture.browser->opens = false;
    rig.openCommerce();
    rig.fixture.click("meta-connect-start");
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.shows("meta-connect-url-fallback"); }));
    EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("meta-connect-url-dialog-open")));
  });
}

TEST(IntegrationsGallery, TheConnectedAppsPage) {
  eachLook([](SettingsSetup setup) {
    setup.size = QSize(1100, 900);
    {
      IntegrationsRig rig(setup);
      rig.open("/home/settings/connected-apps", "gpt-connections-note");
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("connected-apps-empty")));
    }
    {
      IntegrationsRig rig(setup);
      // With the list never answered, open can wait for the loading view itself and the shot
      // cannot race the reply.
      rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/connections"), LoopbackHttpResponse::stalled());
      rig.open("/home/settings/connected-apps", "connected-apps-loading");
      EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("connected-apps-loading")));
    }
    IntegrationsRig rig(setup);
    // The entries cover the extremes of a row: a long Bengali name with brackets, an entry whose
    // texts are blank and whose times are null, and a plain one in Latin script.
    rig.serveConnections(Json::array({gptConnection("fam_a", "দোকানের হিসাব সহকারী (সন্ধ্যার পালা ও মাসিক স্টক মিলানো)", "chatgpt-app-7f3a",
                                                    "রহিমা খাতুন", "2026-01-02T10:00:00Z", "2026-01-05T18:07:00Z"),
                                      gptConnection("fam_b", "", "", "", nullptr, nullptr),
                                      gptConnection("fam_c", "Stock helper", "c-9", "Karim Uddin (manager)", "2026-01-03T03:07:00Z", "2026-01-05T03:07:00Z")}),
                         2);
    rig.open("/home/settings/connected-apps", "gpt-disconnect-all");
    EXPECT_TRUE(rig.fixture.shoot(QStringLiteral("connected-apps-three")));
  });
}

TEST(IntegrationsGallery, TheAssistantCards) {
  // Three tenants with no link, one link and all three. They are built once and read by reference
  // from the lambda, which works because eachLook has finished every call before it returns.
  const struct {
    const char *name;
    Json tenant;
  } states[] = {{"assistant-cards-no-links", Json::object()},
                {"assistant-cards-chat-link", Json{{"gpt_public_url", "https://chatgpt.com/g/shop"}}},
                {"assistant-cards-all-links", Json{{"gpt_public_url", "https://chatgpt.com/g/shop"}, {"chatgpt_app_url", "https://chatgpt.com/apps/shop"},
                                                   {"claude_connector_url", "https://claude.ai/connectors/shop"}}}};
  eachLook([&](SettingsSetup setup) {
    setup.size = QSize(1100, 1000);
    for (const auto &state : states) {
      IntegrationsRig rig(setup);
      rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(state.tenant));
      // The new route alone would not replace tenant settings that were already read. Invalidating
      // the provider makes the next read go to the server and get this state's links.
      rig.fixture.container.invalidate(tenantSettingsProvider);
      rig.fixture.open();
      rig.fixture.select("integrations");
      // The wait is for a vendor mark and not for a link, because the first state has no link that
      // could appear.
      rig.fixture.settleUntil([&] { return rig.shows("claude-vendor-mark"); });
      EXPECT_TRUE(rig.fixture.shoot(QString::fromLatin1(state.name)));
    }
  });
}

}  // namespace
}  // namespace tavro::settings_test
