// Pictures of the Settings area for an owner in both languages and brightnesses: the workspace wide and
// narrow, search results, every category page of a pharmacy and a gadget shop, the sign-out question, the
// switches and the manager PIN dialog (set, change, refused), and the about page while the build is read.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/auth/pending_result.h"
#include "tavrolinde_mobile/src/state/app_info.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// One picture's language and brightness. shoot() puts both in the file name, so the looks of one
// page never overwrite each other.
struct SettingsLook {
  bool bengali;
  Brightness brightness;
};
// English dark is not in this table; only the about page test, which loops over both values
// itself, draws all four combinations.
const SettingsLook kSettingsLooks[] = {{false, Brightness::light}, {true, Brightness::light}, {true, Brightness::dark}};

// Only name and email are given for the user, so the role stays owner and hasPin stays true. That
// is why the PIN dialog reached from this setup asks for the current PIN first.
SettingsSetup ownerSetup(BusinessVertical vertical, const SettingsLook &look, QSize size = {1280, 860}) {
  SettingsSetup setup;
  setup.vertical = vertical;
  setup.user = SettingsUser{.name = QStringLiteral("রহিমা খাতুন চৌধুরী (Rahima Khatun Chowdhury)"),
                            .email = QStringLiteral("rahima.khatun.chowdhury@shanti-pharmacy.test")};
  setup.bengali = look.bengali;
  setup.brightness = look.brightness;
  setup.size = size;
  // Puts the fixture's fake updater into the container. With false the app would get the
  // unsupported service, and an update reported through f.updater would not reach it.
  setup.updater = true;
  return setup;
}

TEST(SettingsGallery, WorkspaceWideNarrowAndResults) {
  for (const SettingsLook &look : kSettingsLooks) {
    {
      // The inner block ends this fixture, and closes its window, before the narrow one is built.
      SettingsFixture f(ownerSetup(BusinessVertical::virarozi, look));
      f.open();
      EXPECT_TRUE(f.shoot(QStringLiteral("workspace-wide")));
      f.type("settings-search", QStringLiteral("sms"));
      EXPECT_TRUE(f.shoot(QStringLiteral("results")));
      // type() sends keys to whatever the field already holds, so without clearing, the second
      // search would be for "smsqqqq".
      f.shown<QLineEdit>("settings-search")->clear();
      f.type("settings-search", QStringLiteral("qqqq"));
      EXPECT_TRUE(f.shoot(QStringLiteral("no-results")));
    }
    SettingsFixture narrow(ownerSetup(BusinessVertical::virarozi, look, {760, 860}));
    narrow.open();
    EXPECT_TRUE(narrow.shoot(QStringLiteral("workspace-compact")));
    // click() throws when nothing visible has the name, so this also requires the category to be
    // reachable at 760 pixels wide.
    narrow.select("security");
    EXPECT_TRUE(narrow.shoot(QStringLiteral("workspace-compact-security")));
  }
}

TEST(SettingsGallery, EveryCategoryPageOfAPharmacyAndAGadgetShop) {
  for (const SettingsLook &look : kSettingsLooks) {
    for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::gadget}) {
      SettingsFixture f(ownerSetup(vertical, look));
      // The fixture's constructor answers these two paths with no identities and the marketplace
      // off. The fuller answers have to be in place before open(), as a page may ask as soon as it
      // shows.
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/auth/oauth/identities"),
                     okData(Json{{"identities", Json::array({Json{{"provider", "google"}, {"email", "rahima.khatun@gmail.com"}}})}}));
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"),
                     okData(Json{{"marketplace_enabled", true}, {"gpt_writes_enabled", true}}));
      f.updater->report(UpdateEvent::available(QStringLiteral("1.5.0"),
                                              QStringLiteral("Faster receipts. Bengali invoice fixes. Due reminders by SMS.")));
      f.open();
      // Category keys are the same for both shops, so the prefix keeps the pictures apart:
      // security gives settings-gadget-security-bn-dark.png beside
      // settings-pharmacy-security-bn-dark.png.
      const QString shop = vertical == BusinessVertical::gadget ? QStringLiteral("gadget-") : QStringLiteral("pharmacy-");
      // The cast relies on the category ids running from 0 to kSettingsCategoryCount - 1 without
      // gaps.
      for (int i = 0; i < kSettingsCategoryCount; ++i) {
        const auto id = SettingsCategoryId(i);
        // The Latin-1 bytes are a temporary that lasts until the end of this statement. select()
        // builds its own string from them, so the pointer must not be kept for later.
        f.select(settingsCategoryKey(id).toLatin1().constData());
        f.settle(60);
        EXPECT_TRUE(f.shoot(shop + settingsCategoryKey(id))) << i;
      }
    }
  }
}

// The about page while the build's own information is still being read.
TEST(SettingsGallery, TheAboutPageWhileTheBuildIsRead) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // The copy captured below shares its result with this one: completing held here resumes the
      // read that waits inside the override.
      const PendingResult<AppInfo> held;
      SettingsSetup setup = ownerSetup(BusinessVertical::virarozi, SettingsLook{bengali, brightness});
      // Has to be added before the fixture is built, because the container is made in the
      // constructor's initializer list. The coroutine reads held through the stored lambda, which
      // must therefore outlive the suspended read.
      setup.extra.push_back(overrideWith(appInfoProvider, [held](Ref) -> QCoro::Task<AppInfo> { co_return co_await held; }));
      SettingsFixture f(setup);
      f.open();
      f.select("about");
      ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-about-loading") != nullptr; }));
      EXPECT_TRUE(f.shoot(QStringLiteral("about-loading")));
      // Answered before the page goes, so the read ends with it.
      held.complete(readAppInfo());
      // The version label replaces the loading one only once the resumed read has delivered.
      EXPECT_TRUE(f.settleUntil([&] { return f.shown("settings-about-version") != nullptr; }));
    }
  }
}

TEST(SettingsGallery, SignOutSwitchesAndPinDialogs) {
  for (const SettingsLook &look : kSettingsLooks) {
    SettingsFixture f(ownerSetup(BusinessVertical::gadget, look));
    f.open();
    f.click("settings-sign-out");
    // An assertion, since the clicks that follow would throw if the dialog had not come up.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-dialog") != nullptr; }));
    EXPECT_TRUE(f.shoot(QStringLiteral("sign-out-dialog")));
    f.click("settings-confirm-cancel");
    f.settle(80);

    f.select("commerce");
    // This switch asks twice: first for a confirmation, then, once that is accepted, for the
    // manager PIN. The test cancels at the PIN, so none is entered here.
    f.click("trade-in-kyc-strict-switch");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("trade-in-kyc-confirm") != nullptr; }));
    EXPECT_TRUE(f.shoot(QStringLiteral("switch-confirm")));
    f.click("trade-in-kyc-confirm");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("trade-in-kyc-pin") != nullptr; }));
    EXPECT_TRUE(f.shoot(QStringLiteral("switch-pin")));
    f.click("manager-pin-cancel");
    f.settle(80);

    f.select("security");
    f.click("settings-manager-pin-button");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-dialog") != nullptr; }));
    EXPECT_TRUE(f.shoot(QStringLiteral("pin-change")));
    // Routed before the submit so that the server refuses the current PIN. The new PIN is typed
    // the same both times, which leaves the refusal as the error to picture.
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/me/pin"), errorCode(422, "current_pin_invalid"));
    f.type("manager-pin-current", QStringLiteral("1111"));
    f.type("manager-pin-new", QStringLiteral("8901"));
    f.type("manager-pin-confirm", QStringLiteral("8901"));
    f.click("manager-pin-submit");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-error") != nullptr; }));
    EXPECT_TRUE(f.shoot(QStringLiteral("pin-error")));

    SettingsFixture unset(ownerSetup(BusinessVertical::virarozi, look));
    // Replaces the signed-in user with one who has no PIN, so the same button opens the dialog for
    // setting a first one. Name and email fall back to the SettingsUser defaults.
    unset.signIn(SettingsUser{.hasPin = false});
    // Set before open(), so that Settings comes up on the security page and the PIN button can be
    // clicked without a select().
    unset.container.set(settingsFocusCategoryProvider, SettingsCategoryId::security);
    unset.open();
    unset.click("settings-manager-pin-button");
    ASSERT_TRUE(unset.settleUntil([&] { return unset.shown("manager-pin-dialog") != nullptr; }));
    EXPECT_TRUE(unset.shoot(QStringLiteral("pin-set")));
  }
}

}  // namespace
}  // namespace tavro::settings_test
