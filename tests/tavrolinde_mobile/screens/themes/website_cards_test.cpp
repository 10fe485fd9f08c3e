// The shop link and website brand colour cards of the theme gallery: who sees them, the address per
// vertical with its copy and open buttons, and the brand preset picked, saved and reloaded through the
// loopback server.
#include "tests/tavrolinde_mobile/screens/themes/theme_gallery_fixture.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Checks the two website cards on the theme page, the shop link and the brand colour, through
// clicks and the loopback server. The helper reads the brand card in two ways that must be kept
// apart: the badge shows the preset the website has, while the selection shows the one picked on
// the page. Save is offered when the two differ and no save is running. After a successful save
// the configuration is read again, and that read is what moves the badge. The helper refers to the
// fixture, so the fixture has to be created first and outlive it.
class BrandCard {
 public:
  explicit BrandCard(ThemeGalleryFixture &f) : f_(f) {}
  QWidget *chip(const char *slug) { return f_.shown(QStringLiteral("brand-color-preset-") + QString::fromLatin1(slug)); }
  // The slug whose chip carries the badge, and the slug painted as chosen.
  QString active() {
    // Asks the chips one by one. They are absent while the configuration loads or after it failed,
    // hence the null checks, and with no visible badge the result is an empty text.
    for (const WebsiteBrandPreset &preset : websiteBrandPresets()) {
      QWidget *c = chip(preset.slug);
      auto *badge = c ? c->findChild<TokenPill *>(QStringLiteral("brand-color-active-badge")) : nullptr;
      // Visibility is asked relative to the window, so a badge that exists but is hidden on its
      // chip does not count.
      if (badge && badge->isVisibleTo(&f_.window)) return QString::fromLatin1(preset.slug);
    }
    return QString();
  }
  QString selected() {
    auto *card = f_.shown<BrandColorCard>("brand-color-card-holder");
    return card ? card->selectedSlug() : QString();
  }
  bool saveEnabled() { return f_.saveEnabled("brand-color-save-button"); }

 private:
  ThemeGalleryFixture &f_;
};

TEST(WebsiteCards, ACashierSeesTheLinkButNoBrandCard) {
  SettingsSetup setup;
  setup.user = SettingsUser{QStringLiteral("cashier")};
  ThemeGalleryFixture f(setup);
  f.openGallery();
  // The link card proves that the page did open, so the missing brand card below is not just an
  // empty page.
  EXPECT_TRUE(f.shown("storefront-link-card"));
  EXPECT_FALSE(f.shown("brand-color-card"));
}

TEST(WebsiteCards, TheLinkIsTheSlugUnderTheVerticalsDomainAndCopiesWithItsScheme) {
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::virarozi}) {
    SettingsSetup setup;
    setup.vertical = vertical;
    ThemeGalleryFixture f(setup);
    f.openGallery();
    // The expected domain comes from the same function the program uses; what is tested is that
    // the slug is put before it and that the vertical reaches it.
    const QString host = QStringLiteral("shanti.") + storefrontDomainFor(businessVerticalWireName(vertical));
    EXPECT_EQ(f.shown<StorefrontLinkCard>("storefront-link-card")->shownLink(), host);
    // The clipboard is shared by the whole process, so an older text must not be able to satisfy
    // the check.
    QGuiApplication::clipboard()->clear();
    f.click("storefront-link-copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://") + host);
    EXPECT_EQ(f.snack(), QStringLiteral("Copied"));
    // The Copied message has to go first, or the check that opening shows nothing would find it.
    f.clearSnackNow();
    f.click("storefront-link-open");
    ASSERT_EQ(f.browser->launched.size(), 1);
    EXPECT_EQ(f.browser->launched.first(), QUrl(QStringLiteral("https://") + host));
    EXPECT_TRUE(f.snack().isEmpty()) << "an opened link shows nothing";
    // From here the launcher reports failure, which must lead to a message.
    f.browser->opens = false;
    f.click("storefront-link-open");
    EXPECT_EQ(f.snack(), QStringLiteral("Could not open the website"));
  }
}

TEST(WebsiteCards, NoWorkspaceOrAnEmptySlugGivesNoLinkCard) {
  // The null pointer stands for no workspace at all, the other entry for a workspace with an empty
  // slug. The cast gives both entries one type, which the braced list needs.
  for (const char *slug : {static_cast<const char *>(nullptr), ""}) {
    SettingsSetup setup;
    // The slug is captured by value, as the provider is run later, when the fixture asks for it.
    setup.extra.push_back(overrideWith(activeWorkspaceProvider, [slug](Ref &) -> std::optional<Workspace> {
      if (!slug) return std::nullopt;
      return Workspace{QString::fromLatin1(slug), QString()};
    }));
    ThemeGalleryFixture f(setup);
    f.openGallery();
    EXPECT_TRUE(f.gallery());
    EXPECT_FALSE(f.shown("storefront-link-card")) << (slug ? "empty slug" : "no workspace");
  }
}

TEST(WebsiteCards, AnUnknownStoredPresetCountsAsEmeraldTrustAndSaveFollowsThePick) {
  ThemeGalleryFixture f({}, Json{{"theme_preset", "nope"}});
  f.openGallery();
  BrandCard brand(f);
  EXPECT_EQ(brand.active(), QStringLiteral("emerald-trust"));
  EXPECT_EQ(brand.selected(), QStringLiteral("emerald-trust"));
  // Save compares with the preset the stored text was resolved to, not with the text itself.
  // Compared with nope, it would be enabled here although nothing was picked.
  EXPECT_FALSE(brand.saveEnabled());
  f.click("brand-color-preset-royal-blue");
  EXPECT_EQ(brand.selected(), QStringLiteral("royal-blue"));
  EXPECT_TRUE(brand.saveEnabled());
  f.click("brand-color-preset-emerald-trust");
  EXPECT_FALSE(brand.saveEnabled()) << "the saved preset again: nothing to save";
}

TEST(WebsiteCards, ASavedPresetIsSentAndTheBadgeMovesOnceTheConfigurationReloads) {
  ThemeGalleryFixture f({}, Json{{"theme_preset", "emerald-trust"}});
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), [&f](const test::LoopbackHttpRequest &request) {
    // The configuration served to later reads is changed before the save is answered, because the
    // page may read again as soon as it has the answer.
    f.serve(Json{{"theme_preset", request.bodyJson().value("theme_preset", std::string())}});
    return okData(request.bodyJson());
  });
  f.openGallery();
  BrandCard brand(f);
  f.click("brand-color-preset-royal-blue");
  EXPECT_EQ(f.saveAndWait("brand-color-save-button"), QStringLiteral("Website brand color saved."));
  // The body holds the preset and no other field of the configuration.
  EXPECT_EQ(f.lastPost(), (Json{{"theme_preset", "royal-blue"}}));
  // The badge follows the reload, which ends after the saved message, so it has to be waited for.
  EXPECT_TRUE(f.settleUntil([&] { return brand.active() == QStringLiteral("royal-blue"); }));
  EXPECT_EQ(brand.selected(), QStringLiteral("royal-blue"));
  EXPECT_FALSE(brand.saveEnabled());
}

TEST(WebsiteCards, AFailedSaveKeepsThePickAndWhileSavingTheChipsAreInert) {
  ThemeGalleryFixture f({}, Json{{"theme_preset", "midnight"}});
  const auto gate = LoopbackHttpGate::create();
  // The refusal is held back, which keeps the card in its saving state until the release.
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), test::api_client_support::errorCode(403, "forbidden", "Only an owner can do that").heldBy(gate));
  f.openGallery();
  BrandCard brand(f);
  f.click("brand-color-preset-terracotta");
  f.click("brand-color-save-button");
  // The request must have reached the server before the saving state can be judged.
  ASSERT_TRUE(f.settleUntil([&] { return f.posts().size() == 1; }));
  // Terracotta differs from the stored midnight, so it is the running save that disables the
  // button.
  EXPECT_FALSE(brand.saveEnabled());
  EXPECT_TRUE(f.shown<BrandColorCard>("brand-color-card-holder")->isSaving());
  f.click("brand-color-preset-paper-white");
  EXPECT_EQ(brand.selected(), QStringLiteral("terracotta")) << "taps are ignored while saving";
  // A second press while saving must send nothing; the count of one after the release shows it.
  f.click("brand-color-save-button");
  gate->release();
  f.settleUntil([&] { return !f.snack().isEmpty(); });
  // The server's own message is shown, not a general one.
  EXPECT_EQ(f.snack(), QStringLiteral("Only an owner can do that"));
  EXPECT_EQ(f.posts().size(), 1);
  EXPECT_EQ(brand.selected(), QStringLiteral("terracotta"));
  EXPECT_TRUE(brand.saveEnabled()) << "the pick stays for another try";
  EXPECT_EQ(brand.active(), QStringLiteral("midnight"));
}

TEST(WebsiteCards, AConfigurationThatCouldNotBeReadShowsTheFailureLineAndNoChips) {
  ThemeGalleryFixture f;
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), errorCode(500, "boom"));
  f.openGallery();
  // The brand card's read may end after the gallery has opened, so its failure line is waited for.
  f.settleUntil([&] { return f.shown("brand-color-failed") != nullptr; });
  ASSERT_TRUE(f.shown<QLabel>("brand-color-failed"));
  EXPECT_EQ(f.shown<QLabel>("brand-color-failed")->text(), QStringLiteral("Could not load the current website brand."));
  EXPECT_FALSE(f.shown("brand-color-preset-emerald-trust")) << "the built-in defaults are not shown as the saved preset";
}

}  // namespace
}  // namespace tavro::settings_test
