// The category pages for each role and vertical: which cards and rows they hold, the account card's name
// and role, the about card, signing out through the confirmation, and the brand chips of the appearance
// controls.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/appearance_controls_p.h"
#include "tavrolinde_mobile/src/screens/settings/preset_labels.h"
#include "tavrolinde_mobile/src/screens/settings/settings_category_content_p.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/state/operator_role.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Each test opens the settings area in a fixture set up with a role, vertical, language or
// provider override, picks a category, and reads the named widgets the page then shows. The
// category is chosen either by selecting it in the open area or by setting the focus provider,
// which also works before opening. Rows and chips are compared as lists of name endings, so a
// missing, extra or reordered one fails. Much of the page is built or filled on later turns of the
// event loop, so such parts are waited for before they are read. A few tests call the label and
// preset functions directly, without a page.
TEST(SettingsCategoryContent, RowsFollowTheUserAndAnEmptyCategoryShowsNoCard) {
  SettingsFixture f({.user = SettingsUser{.role = QStringLiteral("pharmacist")}});
  f.open();
  // Widgets already waiting for deletion are destroyed now, so they are out of the tree before the
  // category is chosen.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f.select("communications");
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-row-")), QStringList{QStringLiteral("sms-credit")});
  // The user changes while the area is open, and the same category then has to offer four rows
  // where the pharmacist had one.
  f.signIn({.role = QStringLiteral("owner")});
  f.select("communications");
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-row-")),
            (QStringList{QStringLiteral("notifications"), QStringLiteral("alerts"), QStringLiteral("sms-templates"),
                         QStringLiteral("sms-credit")}));
  // A cashier may not open any: the page holds no empty card.
  SettingsFixture cashier({.user = SettingsUser{.role = QStringLiteral("cashier")}, .size = {899, 760}});
  cashier.open();
  cashier.container.set(settingsFocusCategoryProvider, SettingsCategoryId::communications);
  cashier.settle();
  // The category is checked first, so that the missing card and rows below cannot come from
  // another page being shown.
  ASSERT_EQ(cashier.workspace()->selected(), SettingsCategoryId::communications);
  EXPECT_FALSE(cashier.shown("settings-nav-rows"));
  EXPECT_TRUE(cashier.shownNames(QStringLiteral("settings-row-")).isEmpty());
}

TEST(SettingsCategoryContent, ARowPushesItsRouteAboveSettings) {
  SettingsFixture f;
  f.open();
  f.select("business");
  // The row's name and its route differ: receipt-settings leads to warranty-terms.
  f.click("settings-row-receipt-settings");
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/settings/warranty-terms"));
  // Being able to pop shows that the route was pushed over settings and did not replace it.
  EXPECT_TRUE(f.router().canPop());
}

TEST(SettingsCategoryContent, BusinessCarriesThePharmacySectionsOnlyInAPharmacyAndTradeInChecksOnlyInGadgets) {
  const QStringList sections{QStringLiteral("settings-license-grade-section"), QStringLiteral("settings-selling-rules-section"),
                             QStringLiteral("settings-pharmacist-on-duty-section"), QStringLiteral("settings-compliance-mode-section"),
                             QStringLiteral("settings-public-directory-section")};
  // Of these three verticals virarozi must have all five sections; the supermarket and the gadget
  // shop must have none of them.
  for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget}) {
    SettingsFixture f({.vertical = vertical});
    f.open();
    f.select("business");
    // The three rows are the same in each vertical tried, so only the sections below may differ.
    EXPECT_EQ(f.shownNames(QStringLiteral("settings-row-")),
              (QStringList{QStringLiteral("business-identity"), QStringLiteral("receipt-settings"), QStringLiteral("sales-defaults")}));
    for (const QString &section : sections) {
      // The whole window is searched, hidden widgets included. Outside virarozi a section must
      // therefore not exist at all, rather than merely be hidden.
      const auto found = test::findAllNamed<QWidget>(&f.window, section);
      EXPECT_EQ(!found.isEmpty(), vertical == BusinessVertical::virarozi) << section.toStdString();
    }
    f.select("commerce");
    EXPECT_TRUE(f.shown("settings-marketplace-card"));
    // The marketplace card above is there in all three verticals, while this one is tied to the
    // gadget vertical.
    EXPECT_EQ(f.shown("settings-trade-in-kyc-card") != nullptr, vertical == BusinessVertical::gadget);
    f.select("workspace");
    EXPECT_TRUE(f.shownNames(QStringLiteral("settings-row-")).isEmpty());
    f.select("about");
    EXPECT_TRUE(f.shownNames(QStringLiteral("settings-row-")).isEmpty());
  }
}

TEST(SettingsCategoryContent, RoleLabelsNameThePharmacistByVertical) {
  // For the pharmacist role the motors flag wins over the pharmacy flag: with both set the label
  // is the Bengali word for salesman. With neither set it falls back to "Staff". The owner's label
  // is not changed by the pharmacy flag.
  const struct {
    OperatorRole role;
    bool motors, pharmacy, bengali;
    const char *text;
  } cases[] = {
      {OperatorRole::pharmacist, true, false, false, "Salesman"},  {OperatorRole::pharmacist, false, true, false, "Pharmacist"},
      {OperatorRole::pharmacist, false, false, false, "Staff"},    {OperatorRole::pharmacist, true, true, true, "সেলসম্যান"},
      {OperatorRole::owner, false, true, true, "মালিক"},           {OperatorRole::unknown, false, false, false, "Unknown"},
  };
  for (const auto &c : cases) {
    // The expected texts are narrow literals with Bengali among them, so they are decoded as
    // UTF-8.
    EXPECT_EQ(operatorRoleLabel(c.bengali, c.role, c.motors, c.pharmacy), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(SettingsCategoryContent, ABlankNameShowsTheRoleLabelAndItsLetter) {
  const struct {
    BusinessVertical vertical;
    const char *name;
    const char *letter;
  } cases[] = {{BusinessVertical::motors, "Salesman", "S"}, {BusinessVertical::virarozi, "Pharmacist", "P"},
               {BusinessVertical::gadget, "Staff", "S"}};
  for (const auto &c : cases) {
    // A name of three spaces counts as blank. The card then shows the role label of the vertical,
    // and the avatar takes that label's first letter: "Salesman" in motors gives S. The email line
    // is not affected.
    SettingsFixture f({.vertical = c.vertical, .user = SettingsUser{.role = QStringLiteral("pharmacist"), .name = QStringLiteral("   ")}});
    f.open();
    ASSERT_TRUE(f.shown<QLabel>("settings-account-name"));
    EXPECT_EQ(f.shown<QLabel>("settings-account-name")->text(), QString::fromLatin1(c.name));
    EXPECT_EQ(f.shown<QLabel>("settings-account-avatar")->text(), QString::fromLatin1(c.letter));
    EXPECT_EQ(f.shown<QLabel>("settings-account-email")->text(), QStringLiteral("rahima@shanti.test"));
  }
  // The default user has a real name, so both the name and the letter come from it and not from
  // the role.
  SettingsFixture named;
  named.open();
  EXPECT_EQ(named.shown<QLabel>("settings-account-name")->text(), QStringLiteral("Rahima Khatun"));
  EXPECT_EQ(named.shown<QLabel>("settings-account-avatar")->text(), QStringLiteral("R"));
}

TEST(SettingsCategoryContent, TheAboutCardShowsTheServerOrADashWithoutAClient) {
  for (bool client : {true, false}) {
    SettingsFixture f({.client = client});
    // Set before opening, so the area comes up on the about page directly.
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::about);
    f.open();
    ASSERT_TRUE(f.shown<QLabel>("settings-about-server"));
    EXPECT_EQ(f.shown<QLabel>("settings-about-server")->text(), client ? f.server.origin() : QStringLiteral("—"));
    // The version label may appear after the page does, so it is waited for before its text is
    // read.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("settings-about-version") != nullptr; }));
    EXPECT_EQ(f.shown<QLabel>("settings-about-version")->text(), readAppInfo().version);
    // This platform has no updater: no update row.
    EXPECT_FALSE(f.shown("settings-update-row"));
    // The update row is built but kept hidden, which is why it is found here although the check
    // above does not see it as shown.
    EXPECT_TRUE(test::findAllNamed<QWidget>(&f.window, QStringLiteral("settings-update-row")).size() >= 1);
  }
}

// A build without a known number says so in the page's language.
TEST(SettingsCategoryContent, TheAboutCardNamesAnUnknownBuildInThePagesLanguage) {
  // An empty build and the word "unknown" both become the Bengali word on a Bengali page. A real
  // number such as 42 keeps its digits there, and the English page keeps "unknown" as it is.
  const struct {
    bool bengali;
    AppInfo info;
    const char *version;
    const char *build;
  } cases[] = {{true, AppInfo{QStringLiteral("1.0.11"), QStringLiteral("unknown")}, "1.0.11", "অজানা"},
               {true, AppInfo{QStringLiteral("1.0.11"), QString()}, "1.0.11", "অজানা"},
               {true, AppInfo{QStringLiteral("1.0.11"), QStringLiteral("42")}, "1.0.11", "42"},
               {false, AppInfo{QStringLiteral("1.0.11"), QStringLiteral("unknown")}, "1.0.11", "unknown"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.build);
    // The app information is replaced through its provider, so the card shows the case's values
    // and not those of the running build.
    SettingsFixture f({.bengali = c.bengali, .extra = {overrideWithValue(appInfoProvider, c.info)}});
    f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::about);
    f.open();
    ASSERT_TRUE(f.settleUntil([&] { return f.shown<QLabel>("settings-about-build") != nullptr; }));
    EXPECT_EQ(f.shown<QLabel>("settings-about-version")->text(), QString::fromUtf8(c.version));
    EXPECT_EQ(f.shown<QLabel>("settings-about-build")->text(), QString::fromUtf8(c.build));
  }
}

TEST(SettingsCategoryContent, SigningOutAsksWithTheEmailAndOnlyYesSignsOutToTheLauncher) {
  SettingsFixture f;
  f.open();
  f.click("settings-sign-out");
  // The dialog comes up after the click returns, so the test waits for it before reading the
  // message.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-dialog") != nullptr; }));
  EXPECT_EQ(f.shown<QLabel>("settings-confirm-message")->text(), QStringLiteral("Sign out of rahima@shanti.test?"));
  f.click("settings-confirm-cancel");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-confirm-dialog") == nullptr; }));
  // The condition describes the unwanted outcome: signed out, or moved away from settings. The
  // expectation holds when the wait runs out without it, which also catches a sign-out that comes
  // some turns after cancelling.
  EXPECT_FALSE(f.settleUntil([&] {
    return !std::holds_alternative<SessionSignedIn>(f.container.read(sessionProvider)) || f.router().location() != QStringLiteral("/home/settings");
  }, 60)) << "signed out";
  EXPECT_TRUE(std::holds_alternative<SessionSignedIn>(f.container.read(sessionProvider)));
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/settings"));

  f.click("settings-sign-out");
  // A new dialog is asked for, since cancelling closed the first one.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-sign-out-confirm") != nullptr; }));
  f.click("settings-sign-out-confirm");
  ASSERT_TRUE(f.settleUntil([&] { return f.router().location() == QLatin1String("/launcher"); }));
  EXPECT_FALSE(std::holds_alternative<SessionSignedIn>(f.container.read(sessionProvider)));
  // Nothing is left beneath the launcher, so going back cannot return to the settings of the
  // session that ended.
  EXPECT_FALSE(f.router().canPop());
}

TEST(SettingsCategoryContent, ASignOutCardGoneBeforeTheAnswerDoesNothing) {
  SettingsFixture f;
  f.open();
  f.click("settings-sign-out");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("settings-sign-out-confirm") != nullptr; }));
  // The guarded pointer becomes null if the button is destroyed along with its card, so the click
  // further down never touches a dead widget.
  QPointer<QAbstractButton> yes = f.shown<QAbstractButton>("settings-sign-out-confirm");
  // Another screen asks for Security meanwhile: the account page and its card go.
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::security);
  ASSERT_TRUE(f.settleUntil([&] { return f.workspace()->selected() == SettingsCategoryId::security; }));
  ASSERT_EQ(f.workspace()->selected(), SettingsCategoryId::security);
  // If the button is already gone there is nothing to click; if it is still alive, its answer must
  // have no effect.
  if (yes) yes->click();
  // As in the test above, the wait has to run out without a sign-out or a change of route.
  EXPECT_FALSE(f.settleUntil([&] {
    return !std::holds_alternative<SessionSignedIn>(f.container.read(sessionProvider)) || f.router().location() != QStringLiteral("/home/settings");
  }, 100)) << "signed out";
  EXPECT_TRUE(std::holds_alternative<SessionSignedIn>(f.container.read(sessionProvider)));
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/settings"));
}

// The brand chips for a stored preset in a vertical: which are shown, which is selected.
struct ChipCase {
  BusinessVertical vertical;
  // An empty string here means that no preset is stored.
  const char *stored;
  // Name endings of the chips in the order they appear, after the common prefix is removed.
  QStringList shown;
  // A list, so that no selected chip and more than one can both be told apart from the expected
  // one.
  QStringList selected;
};

TEST(SettingsCategoryContent, BrandChipsMarkTheStoredPresetAndPinABrandOfAnotherVertical) {
  // These six chips are offered in both verticals tried here; a brand chip comes after them.
  const QStringList core{QStringLiteral("auto"), QStringLiteral("emerald-trust"), QStringLiteral("royal-blue"),
                         QStringLiteral("terracotta"), QStringLiteral("midnight"), QStringLiteral("paper-white")};
  // The gadget vertical adds its own brand as a seventh chip, so storing that brand only selects
  // it. Under virarozi the stored super-fresh is a brand of another vertical and gets an extra
  // chip with "pinned-" in its name. The unknown slug "nope" adds no chip and selects none, not
  // even auto.
  const ChipCase cases[] = {
      {BusinessVertical::virarozi, "", core, {QStringLiteral("auto")}},
      {BusinessVertical::gadget, "", core + QStringList{QStringLiteral("gadget-emerald")}, {QStringLiteral("auto")}},
      {BusinessVertical::gadget, "gadget-emerald", core + QStringList{QStringLiteral("gadget-emerald")}, {QStringLiteral("gadget-emerald")}},
      {BusinessVertical::virarozi, "midnight", core, {QStringLiteral("midnight")}},
      {BusinessVertical::virarozi, "super-fresh", core + QStringList{QStringLiteral("pinned-super-fresh")},
       {QStringLiteral("pinned-super-fresh")}},
      {BusinessVertical::virarozi, "nope", core, {}},
  };
  for (const ChipCase &c : cases) {
    SettingsFixture f({.vertical = c.vertical});
    // Stored before the area opens, so the chips are built with the preset already in place.
    f.container.notifier(preferencesProvider).setPreset(QString::fromLatin1(c.stored));
    f.open();
    f.select("appearance");
    QStringList selected;
    const QString prefix = QStringLiteral("settings-brand-chip-");
    for (QWidget *chip : f.shownNamed(prefix)) {
      // The cast is unchecked, so each widget named with this prefix must really be a BrandChip.
      if (static_cast<BrandChip *>(chip)->isSelectedChip()) selected.append(chip->objectName().mid(prefix.size()));
    }
    EXPECT_EQ(f.shownNames(prefix), c.shown) << c.stored;
    EXPECT_EQ(selected, c.selected) << c.stored;
  }
}

TEST(SettingsCategoryContent, AChipOrASegmentIsStoredAtOnce) {
  SettingsFixture f;
  f.open();
  f.select("appearance");
  f.click("settings-brand-chip-royal-blue");
  EXPECT_EQ(f.container.read(preferencesProvider).presetSlug, QStringLiteral("royal-blue"));
  // The provider has the new value at once, but the write to the secret store finishes later. The
  // store is therefore read repeatedly until the slug turns up in it.
  ASSERT_TRUE(f.settleUntil([&] {
    const auto stored = test::awaitTask(f.secrets.store->read(QString::fromLatin1(kPreferencesStoreKey)));
    return stored && stored->contains(QStringLiteral("royal-blue"));
  }));
  f.click("settings-theme-dark");
  EXPECT_EQ(f.container.read(preferencesProvider).themeMode, ThemeMode::dark);
  f.click("settings-brand-chip-auto");
  // Auto is stored as an empty slug, not as the word "auto".
  EXPECT_EQ(f.container.read(preferencesProvider).presetSlug, QString());
}

TEST(SettingsCategoryContent, ChoosingBanglaRedrawsTheWholeAreaInBengali) {
  SettingsFixture f;
  f.open();
  f.select("appearance");
  f.click("settings-locale-bn");
  EXPECT_EQ(f.container.read(preferencesProvider).languageCode(), QStringLiteral("bn"));
  // What the program's appearance binding does with the stored language.
  setAppLocale(localeOf(AppLanguage::bn));
  // The area is built again in the new language, its parts on later turns of the event loop.
  EXPECT_TRUE(f.settleUntil([&] {
    // Widgets are looked up again on every try, as the rebuild replaces them; each may be missing
    // for a while and is checked before its text is read.
    auto *heading = f.shown<QLabel>("settings-heading");
    auto *category = f.shown<QAbstractButton>("settings-category-appearance");
    auto *search = f.shown<QLineEdit>("settings-search");
    return heading && heading->text() == QStringLiteral("সেটিংস") && category && category->text() == QStringLiteral("অ্যাপিয়ারেন্স") &&
           search && f.shown("settings-brand-chip-auto") != nullptr;
  }));
  EXPECT_EQ(f.shown<QLabel>("settings-heading")->text(), QStringLiteral("সেটিংস"));
  EXPECT_EQ(f.shown<QAbstractButton>("settings-category-appearance")->text(), QStringLiteral("অ্যাপিয়ারেন্স"));
  EXPECT_EQ(f.shown<QLineEdit>("settings-search")->placeholderText(), QStringLiteral("সেটিংস খুঁজুন…"));
  ASSERT_TRUE(f.shown("settings-brand-chip-auto"));
  EXPECT_EQ(f.shown<QAbstractButton>("settings-brand-chip-auto")->text(), QStringLiteral("স্বয়ংক্রিয় (ব্র্যান্ড ডিফল্ট)"));
  // The locale is set outside the fixture and would outlast it, so English is put back for the
  // tests that compare English texts.
  setAppLocale(localeOf(AppLanguage::en));
}

TEST(SettingsCategoryContent, PinnedBrandSlugKeepsOnlyAnotherVerticalsBrand) {
  // The first argument is the stored slug, the second the vertical's own brand. Only a brand that
  // differs from the vertical's own is returned: super-fresh against emerald-trust is kept,
  // against itself it is not. The core preset midnight and an empty slug give nothing, as neither
  // needs an extra chip.
  EXPECT_EQ(pinnedBrandSlug(QStringLiteral("super-fresh"), QStringLiteral("emerald-trust")), QStringLiteral("super-fresh"));
  EXPECT_EQ(pinnedBrandSlug(QStringLiteral("super-fresh"), QStringLiteral("super-fresh")), std::nullopt);
  EXPECT_EQ(pinnedBrandSlug(QStringLiteral("midnight"), QStringLiteral("emerald-trust")), std::nullopt);
  EXPECT_EQ(pinnedBrandSlug(QString(), QStringLiteral("emerald-trust")), std::nullopt);
  // A core preset has a Bengali label of its own, while super-fresh in English shows the name held
  // in the preset.
  EXPECT_EQ(corePresetLabel(true, presetBySlug(QStringLiteral("paper-white"))), QStringLiteral("পেপার হোয়াইট"));
  EXPECT_EQ(corePresetLabel(false, presetBySlug(QStringLiteral("super-fresh"))), presetBySlug(QStringLiteral("super-fresh")).name);
}

}  // namespace
}  // namespace tavro::settings_test
