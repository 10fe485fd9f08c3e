// The registry of the Settings area: its entries and categories, who sees which for each role, permission
// list and vertical, and the search over titles, subtitles and keywords in both languages.
#include "tavrolinde_mobile/src/widgets/settings_registry.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

using C = SettingsCategoryId;

// A container with a workspace of `vertical` and, when given, a user of that role and permission list.
class RegistryRig {
 public:
  // Steps run in a fixed order: the workspace is activated first because the signed-in state below
  // is built from the active workspace. With no role nothing is signed in, which is how the tests
  // stand for nobody.
  RegistryRig(BusinessVertical vertical, std::optional<QString> role, std::optional<QStringList> permissions = std::nullopt) {
    test::activateWorkspace(container, Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")});
    test::activateVertical(container, vertical);
    if (role) {
      AuthUser user;
      user.id = QStringLiteral("u1");
      user.email = QStringLiteral("u1@shop.test");
      user.role = *role;
      // The optional is passed on as it is: no list and a list without the permission give
      // different answers, as the access token test shows for a cashier.
      user.permissions = permissions;
      // active() is dereferenced here, so this line needs the workspace activated above.
      container.notifier(authNotifierProvider)
          .setAuthState(Authenticated{*container.notifier(workspacesProvider).active(), user, false});
    }
  }
  QList<C> categories() { return container.read(settingsVisibleCategoriesProvider); }
  // An id absent from the set gives false whether it is hidden or misspelt, so a check that
  // expects false must spell the id exactly.
  bool sees(const char *id) { return container.read(settingsVisibleEntryIdsProvider).contains(QString::fromLatin1(id)); }
  // Runs the real search with a filter on the ids this user sees, and returns titles in the order
  // the search gave them, in the chosen language.
  QStringList search(const QString &query, bool bengali = false) {
    const QSet<QString> visible = container.read(settingsVisibleEntryIdsProvider);
    QStringList titles;
    for (const SettingsEntry *entry :
         searchSettings(query, bengali, [&](const SettingsEntry &e) { return visible.contains(e.id); })) {
      titles.append(entry->title.in(bengali));
    }
    return titles;
  }

  // Must stay above the container: members are built in this order, and the container's
  // initializer calls override() on this store. Destruction runs the other way, so the store
  // outlives the container.
  test::TempSecureStore secrets;
  ProviderContainer container{{secrets.override()}};
};

// The order counts, since lists are compared element by element. Communications is left out here:
// a pharmacist gets it as a ninth category, between connection and data privacy.
const QList<C> kEveryone{C::account, C::security, C::appearance, C::workspace, C::hardware, C::connection, C::dataPrivacy, C::about};

TEST(SettingsRegistry, HoldsEveryEntryOnceWithItsCategoryMetaAndRowsExactlyForRoutes) {
  const std::vector<SettingsEntry> &entries = settingsEntries();
  // A new entry changes this count, and also the count of navigable ones below if it has a route.
  ASSERT_EQ(entries.size(), 33u);
  QSet<QString> ids;
  int navigable = 0;
  for (const SettingsEntry &entry : entries) {
    EXPECT_FALSE(ids.contains(entry.id)) << entry.id.toStdString();
    ids.insert(entry.id);
    // Holds in both directions: a navigable entry without a route fails, and so does a route on an
    // entry that is not navigable.
    EXPECT_EQ(entry.navigable, entry.route.has_value()) << entry.id.toStdString();
    navigable += entry.navigable ? 1 : 0;
    EXPECT_FALSE(entry.title.in(false).isEmpty());
    EXPECT_FALSE(entry.title.in(true).isEmpty());
    EXPECT_FALSE(entry.keywords.isEmpty());
  }
  // 28 of 33 have a route. The other five have none, and opening such a result selects its
  // category instead.
  EXPECT_EQ(navigable, 28);
  // Casting the index works because the category values run from 0 to the count without gaps; a
  // meta stored under the wrong index fails on its id.
  for (int i = 0; i < kSettingsCategoryCount; ++i) {
    const SettingsCategoryMeta &meta = categoryMeta(SettingsCategoryId(i));
    EXPECT_EQ(meta.id, SettingsCategoryId(i));
    EXPECT_FALSE(meta.subtitle.in(true).isEmpty());
  }
  EXPECT_EQ(categoryMeta(C::hardware).title.in(false), settingsEntryById(QStringLiteral("printers"))->title.in(false));
  // The id and the path's last part differ for this entry, so a route cannot be worked out from an
  // id.
  EXPECT_EQ(settingsEntryById(QStringLiteral("receipt-settings"))->route, QStringLiteral("/home/settings/warranty-terms"));
  // The text form carries the enum's name before the value's, not the bare value.
  EXPECT_EQ(settingsCategoryIdText(C::dataPrivacy), QStringLiteral("SettingsCategoryId.dataPrivacy"));
}

TEST(SettingsRegistry, VisibleCategoriesFollowTheRoleAndTheVertical) {
  // Roles without full access. A missing role means nobody is signed in, and gets the same eight
  // categories as a cashier.
  const struct {
    BusinessVertical vertical;
    std::optional<const char *> role;
    QList<C> expected;
  } cases[] = {
      {BusinessVertical::gadget, std::nullopt, kEveryone},
      {BusinessVertical::gadget, "cashier", kEveryone},
      // A pharmacy's business page holds the owner's and admins' settings alone: another role is not offered
      // a page that would show it nothing.
      {BusinessVertical::virarozi, "cashier",
       {C::account, C::security, C::appearance, C::workspace, C::hardware, C::connection, C::dataPrivacy, C::about}},
      {BusinessVertical::supermarket, "pharmacist",
       {C::account, C::security, C::appearance, C::workspace, C::hardware, C::connection, C::communications, C::dataPrivacy,
        C::about}},
      {BusinessVertical::virarozi, "pharmacist",
       {C::account, C::security, C::appearance, C::workspace, C::hardware, C::connection, C::communications, C::dataPrivacy,
        C::about}},
      // A role written "Owner" is not an owner.
      {BusinessVertical::gadget, "Owner", kEveryone},
  };
  for (const auto &c : cases) {
    // The C string becomes a QString only when there is a role; a null optional stays null, so the
    // rig signs nobody in.
    RegistryRig rig(c.vertical, c.role ? std::optional<QString>(QString::fromLatin1(*c.role)) : std::nullopt);
    QList<C> seen = rig.categories();
    EXPECT_EQ(seen, c.expected) << c.role.value_or("nobody") << " in " << businessVerticalWireName(c.vertical).toStdString();
  }
  // For these two roles the number is enough: a list as long as the category count leaves nothing
  // hidden, whichever of the four verticals the shop has.
  for (const char *role : {"owner", "admin"}) {
    for (BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::gadget,
                                      BusinessVertical::motors}) {
      RegistryRig rig(vertical, QString::fromLatin1(role));
      EXPECT_EQ(rig.categories().size(), kSettingsCategoryCount) << role;
    }
  }
}

TEST(SettingsRegistry, APharmacistSeesOnlySmsCreditAmongCommunications) {
  RegistryRig rig(BusinessVertical::virarozi, QStringLiteral("pharmacist"));
  // These three are hidden one by one, yet the pharmacist still has the Communications category,
  // since SMS credit remains in it.
  for (const char *id : {"notifications", "alerts", "sms-templates"}) EXPECT_FALSE(rig.sees(id)) << id;
  EXPECT_TRUE(rig.sees("sms-credit"));
}

TEST(SettingsRegistry, AccessTokensFollowTheSettingsPermissionAndDeletionTheOwnerAlone) {
  // Without a permission list a cashier is let in. Once there is a list, it decides:
  // settings.manage opens the entry, sales.view alone does not.
  EXPECT_TRUE(RegistryRig(BusinessVertical::gadget, QStringLiteral("cashier")).sees("access-tokens"));
  EXPECT_TRUE(RegistryRig(BusinessVertical::gadget, QStringLiteral("cashier"), QStringList{QStringLiteral("settings.manage")})
                  .sees("access-tokens"));
  EXPECT_FALSE(RegistryRig(BusinessVertical::gadget, QStringLiteral("cashier"), QStringList{QStringLiteral("sales.view")})
                   .sees("access-tokens"));
  EXPECT_FALSE(RegistryRig(BusinessVertical::gadget, std::nullopt).sees("access-tokens"));
  // An owner's empty list takes nothing away: the role is enough, unlike a cashier's list that
  // lacks the permission.
  EXPECT_TRUE(RegistryRig(BusinessVertical::gadget, QStringLiteral("owner"), QStringList{}).sees("access-tokens"));
  EXPECT_TRUE(RegistryRig(BusinessVertical::virarozi, QStringLiteral("owner")).sees("delete-account"));
  // Roles are compared with their case, so this user is treated as some other role and cannot
  // delete the account.
  EXPECT_FALSE(RegistryRig(BusinessVertical::virarozi, QStringLiteral("Owner")).sees("delete-account"));
  EXPECT_FALSE(RegistryRig(BusinessVertical::virarozi, QStringLiteral("admin")).sees("delete-account"));
}

TEST(SettingsRegistry, InstalmentsAndTradeInChecksOnlyForOwnersAndAdminsOfAGadgetShop) {
  for (const char *id : {"emi", "trade-in-kyc"}) {
    EXPECT_TRUE(RegistryRig(BusinessVertical::gadget, QStringLiteral("owner")).sees(id)) << id;
    EXPECT_TRUE(RegistryRig(BusinessVertical::gadget, QStringLiteral("admin")).sees(id)) << id;
    EXPECT_FALSE(RegistryRig(BusinessVertical::gadget, QStringLiteral("cashier")).sees(id)) << id;
    // The role is the owner's throughout, so a refusal here can come from the vertical alone.
    for (BusinessVertical other : {BusinessVertical::virarozi, BusinessVertical::supermarket, BusinessVertical::motors}) {
      EXPECT_FALSE(RegistryRig(other, QStringLiteral("owner")).sees(id)) << id;
    }
  }
}

TEST(SettingsRegistry, SearchMatchesTitlesSubtitlesAndKeywordsOfWhatTheUserSees) {
  RegistryRig owner(BusinessVertical::virarozi, QStringLiteral("owner"));
  RegistryRig cashier(BusinessVertical::virarozi, QStringLiteral("cashier"));
  RegistryRig pharmacist(BusinessVertical::virarozi, QStringLiteral("pharmacist"));
  // The spaces around the query are dropped before matching.
  EXPECT_EQ(owner.search(QStringLiteral(" 2FA ")), QStringList{QStringLiteral("Two-factor authentication")});
  EXPECT_EQ(owner.search(QStringLiteral("58mm")), QStringList{QStringLiteral("Receipt settings")});
  EXPECT_EQ(owner.search(QStringLiteral("vat")), QStringList{QStringLiteral("Sales defaults")});
  // The same word finds Sales defaults for the owner; here the entry matches too but the
  // visibility filter drops it.
  EXPECT_TRUE(cashier.search(QStringLiteral("vat")).isEmpty());
  // Passkeys has no "sign" in its title, so it is found through its subtitle or keywords. The
  // comparison also fixes the order.
  EXPECT_EQ(owner.search(QStringLiteral("sign")),
            (QStringList{QStringLiteral("Sign out"), QStringLiteral("Passkeys"), QStringLiteral("Two-factor authentication")}));
  EXPECT_EQ(owner.search(QStringLiteral("SMS")), (QStringList{QStringLiteral("Notifications"), QStringLiteral("Alerts"),
                                                             QStringLiteral("SMS templates"), QStringLiteral("SMS credit")}));
  EXPECT_EQ(pharmacist.search(QStringLiteral("sms")), QStringList{QStringLiteral("SMS credit")});
  // A Bengali word finds the entry while English is shown, and the title comes back in the shown
  // language. The next two lines check the other combinations.
  EXPECT_EQ(owner.search(QStringLiteral("টোকেন")), QStringList{QStringLiteral("Access tokens")});
  EXPECT_EQ(owner.search(QStringLiteral("টোকেন"), true), QStringList{QStringLiteral("অ্যাক্সেস টোকেন")});
  EXPECT_EQ(owner.search(QStringLiteral("token"), true), QStringList{QStringLiteral("অ্যাক্সেস টোকেন")});
  // A blank query gives no results rather than all entries.
  EXPECT_TRUE(owner.search(QStringLiteral("   ")).isEmpty());
  EXPECT_TRUE(owner.search(QStringLiteral("zzz-nothing")).isEmpty());
  // Titles are matched only in the shown language.
  EXPECT_TRUE(owner.search(QStringLiteral("পাসকি"), false).contains(QStringLiteral("Passkeys")));
  EXPECT_FALSE(owner.search(QStringLiteral("sessions"), true).contains(QStringLiteral("সক্রিয় সেশন")));
}

}  // namespace
}  // namespace tavro
