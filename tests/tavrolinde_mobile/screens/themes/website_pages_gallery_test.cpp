// Pictures of the shop's website pages in both languages and brightnesses: the custom domains page loading,
// empty, with a claim asked for on top, with a released claim and a never-registered host, at the limit, and
// refused; the theme gallery loading, current, failed, with its confirmation and its PIN sheet; the brand
// and link cards, and the brand card while the website's settings load.
#include "tests/tavrolinde_mobile/screens/settings/custom_domains_fixture.h"
#include "tests/support/render_checks.h"
#include "tests/tavrolinde_mobile/screens/themes/theme_gallery_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Brings the custom domains page and the theme gallery to one state after another and saves a
// picture of each. The blocks build a fixture of their own, so no state leaks from one picture
// into the next, except where one block takes several pictures in a row. Checks before a picture
// make sure that the wanted state was reached; how the picture looks is not judged here. The suite
// runs for both languages and both brightnesses. Answers that never come or are held on a gate
// keep a page loading long enough to be drawn.
Json longPending(const char *host) {
  return pendingHost(host, {{"expires_at", 1767225600 + 86400 * 400},
                            {"ownership_txt", {{"name", std::string("_cf-custom-hostname.") + host}, {"value", "5f0c3a9e-71b2-4d8e-9a64-2c1f7be0d913"}}}});
}

class WebsitePagesGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  // Language and brightness come from the test parameters. A block that needs another size changes
  // the returned copy.
  SettingsSetup setup(const std::optional<SettingsUser> &user = SettingsUser{}) const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = {1100, 900};
    s.user = user;
    return s;
  }
  // Does nothing when the area or the target is missing, and the picture is then taken unscrolled.
  // A block that depends on the target has to assert it separately.
  static void scrollTo(SettingsFixture &f, const char *area, const QString &key) {
    auto *scroll = f.shown<QScrollArea>(area);
    QWidget *target = f.shown(key);
    if (!scroll || !target) return;
    // Keeps a margin of 40 pixels above and below the target, so that it does not stick to the
    // edge.
    scroll->ensureWidgetVisible(target, 0, 40);
    f.settle(40);
  }
  // Lets the page come to rest before drawing. Language and brightness are taken from the fixture
  // itself, so they match what it was built with, and a picture that could not be saved makes the
  // caller's check fail.
  static bool shoot(SettingsFixture &f, const QString &name) {
    f.settle(120);
    return test::saveGalleryRender(&f.window, name, f.setup_.bengali, f.setup_.brightness, false);
  }
};

TEST_P(WebsitePagesGallery, CustomDomains) {
  {
    CustomDomainsFixture f(setup());
    f.openDomains();
    ASSERT_TRUE(f.shown("domain-empty"));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-empty")));
  }
  {
    CustomDomainsFixture f(setup());
    // The list is never answered, so the page stays in its loading state. It is reached step by
    // step through the router, with the settings page below it.
    f.server.route(QStringLiteral("GET"), QString::fromLatin1(kHostnames), LoopbackHttpResponse::stalled());
    f.router().go(QStringLiteral("/home/settings"));
    f.settle();
    f.router().push(QStringLiteral("/home/settings/domains"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("domain-loading") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-loading")));
  }
  {
    const Json claim{{"name", "_tavrolinde-claim.shop.shantipharmacy.com.bd"}, {"value", "tvl-claim-9d41c0b7e2a84f16b3c5"}};
    CustomDomainsFixture f(setup(), Json::array({longPending("shop.shantipharmacy.com.bd")}));
    // The claim record travels inside the refusal of the verify request, so the page can show it
    // only after the button was pressed.
    f.server.route(QStringLiteral("POST"), QString::fromLatin1(kHostnames) + QStringLiteral("/shop.shantipharmacy.com.bd/verify"),
                   refusal(409, "hostname_dns_proof_required", {{"claim_txt", claim}}));
    f.openDomains();
    f.clickAndWait(QStringLiteral("domain-verify-shop.shantipharmacy.com.bd"));
    scrollTo(f, "domain-list", QStringLiteral("domain-claim-txt-required"));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-claim-on-top")));
  }
  {
    // The second host has no more than a name and a failed state. The lack of the other fields is
    // what leads to the never-registered note.
    CustomDomainsFixture f(setup(), Json::array({pendingHost("www.shantipharmacy.com", {{"ssl_status", "displaced"}}),
                                                 Json{{"hostname", "order.shantipharmacy.com"}, {"ssl_status", "failed"}}}));
    f.openDomains();
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-displaced")));
    scrollTo(f, "domain-list", QStringLiteral("domain-unprovisioned-note"));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-never-registered")));
  }
  {
    // Two hosts are enough to bring up the limit notice, whatever their states are: one is active
    // and one still pending.
    CustomDomainsFixture f(setup(), Json::array({pendingHost("www.shantipharmacy.com", {{"ssl_status", "active"}}), longPending("shop.shantipharmacy.com.bd")}));
    f.openDomains();
    scrollTo(f, "domain-list", QStringLiteral("domain-limit-notice"));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-limit")));
  }
  {
    // A cashier may reach the page but gets the refusal instead of the list.
    CustomDomainsFixture f(setup(SettingsUser{QStringLiteral("cashier")}));
    f.openDomains();
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-not-allowed")));
  }
  {
    // Removing a domain asks first, over the page at the size staff see it.
    SettingsSetup wide = setup();
    wide.size = {1280, 720};
    CustomDomainsFixture f(wide, Json::array({pendingHost("www.shantipharmacy.com", {{"ssl_status", "active"}})}));
    f.openDomains();
    f.click("domain-remove-www.shantipharmacy.com");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("domain-remove-dialog") != nullptr; }));
    EXPECT_TRUE(shoot(f, QStringLiteral("domains-remove-dialog-open")));
  }
}

TEST_P(WebsitePagesGallery, ThemeGallery) {
  {
    ThemeGalleryFixture f(setup());
    // Held so that the loading state can be drawn; the page counts as ready for it once the theme
    // was asked for and the gallery is there.
    const auto gate = LoopbackHttpGate::create();
    f.serveThemeAnswer(okData(Json{{"theme_id", "warm"}}).heldBy(gate));
    f.router().go(QStringLiteral("/home/themes"));
    f.settleUntil([&] { return f.tenantReads() > 0 && f.gallery(); });
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-loading")));
    // The held request is let go and given time to end before the fixture is taken down.
    gate->release();
    f.settle(100);
  }
  {
    ThemeGalleryFixture f(setup(), Json{{"theme_preset", "royal-blue"}});
    f.openGallery();
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-current")));
    // One fixture goes through the whole apply, and the pictures depend on this order: current,
    // picked, confirmation, PIN sheet.
    scrollTo(f, "theme-gallery-body", QStringLiteral("theme-gallery-apply-button"));
    f.click("theme-card-modern");
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-picked")));
    f.click("theme-gallery-apply-button");
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-confirm")));
    f.click("theme-confirm-apply");
    f.settleUntil([&] { return f.shown("theme-apply-pin-field") != nullptr; });
    // Two digits are fewer than the four a PIN needs, so the sheet is drawn with its button still
    // disabled.
    f.type("theme-apply-pin-field", QStringLiteral("12"));
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-pin-sheet")));
  }
  {
    ThemeGalleryFixture f(setup());
    f.serveThemeAnswer(errorCode(500, "boom"));
    // Both reads fail, so the header and the brand card show their failure lines in one picture.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "boom"));
    f.openGallery();
    f.settle(100);
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-failed")));
  }
  {
    SettingsSetup narrow = setup();
    narrow.size = {760, 900};
    ThemeGalleryFixture f(narrow, Json{{"theme_preset", "terracotta"}});
    f.openGallery();
    // The brand card reads the website's configuration on its own, after the theme the gallery waits for.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("brand-color-preset-paper-white") != nullptr; }));
    // Paper white differs from the stored terracotta, so the picture has a changed pick and an
    // enabled Save.
    f.click("brand-color-preset-paper-white");
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-brand-and-link-cards")));
  }
  {
    SettingsSetup narrow = setup();
    narrow.size = {760, 900};
    ThemeGalleryFixture f(narrow, Json{{"theme_preset", "terracotta"}});
    // Only the brand configuration is left unanswered. The theme still arrives, so the gallery
    // opens as usual.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::stalled());
    f.openGallery();
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("brand-color-loading") != nullptr; }));
    scrollTo(f, "theme-gallery-body", QStringLiteral("brand-color-loading"));
    EXPECT_TRUE(shoot(f, QStringLiteral("themes-brand-card-loading")));
  }
}

// Two languages times two brightnesses make four runs of both tests. The file names in the tests
// do not contain the variant, so it has to be passed on when a picture is saved.
INSTANTIATE_TEST_SUITE_P(Looks, WebsitePagesGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace
}  // namespace tavro::settings_test
