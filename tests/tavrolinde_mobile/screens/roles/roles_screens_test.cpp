// The roles list and the role editor against a loopback server, driven as an owner would: the cards and
// their summaries, who gets "New role", refusals and failures; the editor's seeding, base defaults, floor
// warnings and their one-tap fix, presets, checks, the bodies it sends and the answers it shows.
#include "tests/tavrolinde_mobile/screens/roles/team_screens_rig.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_texts.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tavro::team_screens_test {
namespace {

// The system roles of a pharmacy and two custom ones; 12 keys in all.
Json pharmacyRoles() {
  // Owner holds all twelve keys and the other roles hold parts of them, which is where the 12 in
  // the editor's counter comes from. Two system roles share the cashier base with different
  // permissions, so the order matters: the editor test expects the defaults of role_sys_cashier,
  // the first of them. Adding a key or moving a role changes expected counts, summaries and
  // defaults below.
  return Json::array({
      roleJson("role_sys_owner", "owner", "owner", true,
               Json::array({"pos.operate", "sales.view", "sales.void", "sales.refund", "inventory.view", "inventory.manage",
                            "purchasing.view", "purchasing.manage", "staff.manage", "roles.manage", "branches.manage",
                            "settings.manage"}),
               3),
      roleJson("role_sys_admin", "admin", "admin", true, Json::array({"pos.operate", "sales.view"}), 1),
      roleJson("role_sys_supervisor", "supervisor", "supervisor", true, Json::array({"sales.view", "sales.refund"})),
      roleJson("role_sys_cashier", "cashier", "cashier", true, Json::array({"pos.operate", "sales.view"}), 2),
      roleJson("role_sys_cashier2", "counter", "cashier", true, Json::array({"inventory.view"})),
      roleJson("role_sys_viewer", "viewer", "viewer", true, Json::array({"sales.view"})),
      roleJson("role_store_lead", "Store lead", "supervisor", false, Json::array({"sales.view"}), 1, "Runs the evening shift"),
  });
}

TEST(RoleTexts, NamesSummariesAndPermissionLabels) {
  // Outer spaces go, underscores become spaces and the first letter is raised, so "
  // regional_manager " reads "Regional manager". A name of underscores alone ends up empty, and
  // Bengali passes through unchanged.
  const struct {
    const char *raw;
    const char *shown;
  } names[] = {{" regional_manager ", "Regional manager"}, {"", ""}, {"__", ""}, {"store lead", "Store lead"}, {"কাউন্টার", "কাউন্টার"}};
  for (const auto &n : names) EXPECT_EQ(humanizeRoleName(QString::fromUtf8(n.raw)), QString::fromUtf8(n.shown)) << n.raw;

  const auto role = [](const char *name, const char *base, bool system, int members, int permissions) {
    RoleSummary summary;
    summary.name = QString::fromUtf8(name);
    summary.baseRole = QString::fromUtf8(base);
    summary.isSystem = system;
    summary.memberCount = members;
    // The summary line shows only how many permissions there are, so made-up keys k0, k1 and so on
    // are enough.
    for (int i = 0; i < permissions; ++i) summary.permissions << QStringLiteral("k%1").arg(i);
    return summary;
  };
  // The base is left out for a system role named after its base, whatever the case of its letters,
  // but stays for the system role "Night" on cashier. One member or permission is singular, zero
  // is plural. In Bengali the counts use Bengali digits, while the base's name stays in English.
  const struct {
    RoleSummary role;
    bool bn;
    const char *line;
  } summaries[] = {
      {role("owner", "owner", true, 3, 12), false, "3 members · 12 permissions"},
      {role("Owner", "owner", true, 1, 1), false, "1 member · 1 permission"},
      {role("Store lead", "supervisor", false, 1, 1), false, "Base: Supervisor · 1 member · 1 permission"},
      {role("Night", "cashier", true, 0, 0), false, "Base: Cashier · 0 members · 0 permissions"},
      {role("x", "regional_manager", false, 0, 0), false, "Base: Regional manager · 0 members · 0 permissions"},
      {role("Store lead", "supervisor", false, 2, 5), true, "ভিত্তি: Supervisor · ২ জন · ৫ অনুমতি"},
      {role("owner", "owner", true, 1, 1), true, "১ জন · ১ অনুমতি"},
  };
  for (const auto &s : summaries) EXPECT_EQ(roleSummaryLine(s.role, s.bn), QString::fromUtf8(s.line)) << s.line;

  // A key without wording of its own is built from its two halves: cash_drawer.open becomes "Open
  // cash drawer", with the action first. A key without a dot is only put in title case, as with
  // "Stock Take". The last flag changes the wording too: settings.manage speaks of a pharmacy or
  // of a business.
  const struct {
    const char *key;
    bool bn;
    bool pharmacy;
    const char *label;
  } labels[] = {
      {"loyalty.adjust_points", false, true, "Adjust Points loyalty"},
      {"cash_drawer.open", false, true, "Open cash drawer"},
      {"settings.manage", false, false, "Change business settings"},
      {"settings.manage", false, true, "Change pharmacy settings"},
      {"compliance.view", true, false, "অ্যাক্টিভিটি ও অডিট লগ দেখা"},
      {"sales.refund", true, true, "বিক্রয় ফেরত দেওয়া"},
      {"reports", false, true, "Reports"},
      {"stock_take", false, true, "Stock Take"},
  };
  for (const auto &l : labels) {
    EXPECT_EQ(permissionDisplayLabel(QString::fromLatin1(l.key), l.bn, l.pharmacy), QString::fromUtf8(l.label)) << l.key;
  }
}

// The hint speaks of one permission and the summary of all ticks together. For sales.refund on
// cashier the hint's text names Admin, while the summary suggests supervisor, the base on which
// the hint disappears.
TEST(RoleTexts, FloorWarningsNameTheBaseThatWouldWork) {
  EXPECT_EQ(roleFloorHint(QStringLiteral("sales.refund"), QStringLiteral("cashier"), false, false, true),
            QStringLiteral("Needs the Admin base — a Cashier-based role cannot use this."));
  EXPECT_EQ(roleFloorHint(QStringLiteral("inventory.manage"), QStringLiteral("cashier"), false, false, true),
            QStringLiteral("Bulk price editing needs the Admin base — a Cashier-based role cannot use it."));
  EXPECT_EQ(roleFloorHint(QStringLiteral("sales.refund"), QStringLiteral("cashier"), true, false, true),
            QStringLiteral("অ্যাডমিন বেস দরকার — ক্যাশিয়ার-ভিত্তিক রোল দিয়ে এটি ব্যবহার করা যাবে না।"));
  EXPECT_EQ(roleFloorHint(QStringLiteral("sales.refund"), QStringLiteral("supervisor"), false, false, true), std::nullopt);
  EXPECT_EQ(roleFloorHint(QStringLiteral("pos.operate"), QStringLiteral("viewer"), false, false, true), std::nullopt) << "no floor";

  // Only sales.refund is blocked on cashier: sales.view is among the cashier defaults and
  // pos.operate has no floor. That gives the "1 of your 3".
  const QStringList ticks{QStringLiteral("pos.operate"), QStringLiteral("sales.refund"), QStringLiteral("sales.view")};
  const auto summary = roleFloorSummary(QStringLiteral("cashier"), ticks, false, false, true);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->text, QStringLiteral("1 of your 3 ticks will not work on a Cashier base."));
  EXPECT_EQ(summary->suggestion, QStringLiteral("supervisor"));
  EXPECT_EQ(summary->switchLabel, QStringLiteral("Switch base to Supervisor"));
  const auto bengali = roleFloorSummary(QStringLiteral("cashier"), ticks, true, false, true);
  ASSERT_TRUE(bengali);
  // The counts in this Bengali sentence are in Western digits, unlike those of roleSummaryLine.
  EXPECT_EQ(bengali->text, QStringLiteral("আপনার 3টি টিকের মধ্যে 1টি ক্যাশিয়ার বেসে কাজ করবে না।"));
  EXPECT_EQ(bengali->switchLabel, QStringLiteral("বেস সুপারভাইজার-এ বদলান"));

  // Outside pharmacies the pharmacist base is the shop's salesperson.
  const QStringList audit{QStringLiteral("compliance.view")};
  // compliance.view does not work on supervisor, so a switch is suggested. The two calls differ
  // only in the fourth argument, which turns the label from Staff into Salesman when the last flag
  // is false.
  EXPECT_EQ(roleFloorSummary(QStringLiteral("supervisor"), audit, false, true, false)->switchLabel,
            QStringLiteral("Switch base to Salesman"));
  EXPECT_EQ(roleFloorSummary(QStringLiteral("supervisor"), audit, false, false, false)->switchLabel,
            QStringLiteral("Switch base to Staff"));
  // Two different reasons for no summary: without a base there is nothing to measure the ticks
  // against, and on admin the three ticks all work.
  EXPECT_EQ(roleFloorSummary(std::nullopt, ticks, false, false, true), std::nullopt) << "no base chosen";
  EXPECT_EQ(roleFloorSummary(QStringLiteral("admin"), ticks, false, false, true), std::nullopt) << "nothing blocked";
  // The key "x" is unknown to the floor rules, and an unknown key counts as working on the base
  // and not as blocked.
  EXPECT_FALSE(roleFloorSummary(QStringLiteral("admin"), {QStringLiteral("roles.manage"), QStringLiteral("x")}, false, false, true))
      << "admin may manage roles";
}

// Holds no rig, because these tests need different sign-ins or several rigs at once and build
// their own.
class RolesListTest : public ::testing::Test {};

TEST_F(RolesListTest, CardsShowNamesPillsSummariesAndDescriptions) {
  TeamRig rig;
  Json roles = pharmacyRoles();
  // A role with a name of spaces, no permissions and an empty description, added to the shared
  // list to show what a card does with blank values.
  roles.push_back(roleJson("role_blank", "  ", "cashier", false, Json::array(), 0, ""));
  rig.answerRoles(roles);
  rig.openRoles();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-card-role_store_lead")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-card-summary-role_sys_owner")), QStringLiteral("3 members · 12 permissions"));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-card-summary-role_store_lead")), QStringLiteral("Base: Supervisor · 1 member · 1 permission"));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-card-description-role_store_lead")), QStringLiteral("Runs the evening shift"));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-card-name-role_sys_owner")), QStringLiteral("Owner"));
  EXPECT_NE(rig.visible(QStringLiteral("role-card-system-role_sys_owner")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("role-card-system-role_store_lead")), nullptr) << "no pill on a custom role";
  EXPECT_EQ(rig.textOf(QStringLiteral("role-card-name-role_blank")), QString()) << "an empty title";
  EXPECT_EQ(rig.visible(QStringLiteral("role-card-description-role_blank")), nullptr) << "an empty description has no line";

  // The role's id becomes the last part of the editor's path.
  rig.click(QStringLiteral("role-card-role_store_lead"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/roles/role_store_lead"));
}

// A language switched while the list is open: no English text is left where the page has a Bengali one, and
// nothing is asked of the server again.
TEST_F(RolesListTest, ALanguageSwitchTurnsTheListBengali) {
  // Puts the global locale back for the tests that run after this one, also when this test ends
  // early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto opened = [](TeamRig &rig, bool bengali) {
    rig.answerRoles(pharmacyRoles());
    rig.openRoles(bengali);
    rig.settleStepping([&] { return rig.visible(QStringLiteral("role-card-role_store_lead")) != nullptr; });
    return test::settledTextsIn(rig.window());
  };
  // The first two rigs supply the English and Bengali texts to compare with; the third is opened
  // in English and switched while its list is on screen.
  TeamRig english;
  const QSet<QString> englishTexts = opened(english, false);
  TeamRig bengali;
  const QSet<QString> bengaliTexts = opened(bengali, true);
  TeamRig rig;
  opened(rig, false);
  // Taken after the list has loaded, so that loading is not mistaken for a request caused by the
  // switch.
  const int asked = rig.server.requestCount();
  setAppLocale(localeOf(AppLanguage::bn));
  rig.settle(60);
  const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // Guards the check above: given purely English texts, the comparison has to report some of them,
  // otherwise its empty result would prove nothing.
  EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  EXPECT_NE(rig.visible(QStringLiteral("role-card-role_store_lead")), nullptr);
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
}

TEST_F(RolesListTest, OnlyOwnersAndAdminsByRoleGetNewRole) {
  // The role's name decides, not its permissions: an admin with an empty permission list gets the
  // button, while a supervisor holding roles.manage does not. The match is exact, so "Owner" with
  // a capital letter does not count as owner.
  const struct {
    const char *role;
    std::optional<QStringList> permissions;
    bool shown;
  } users[] = {{"owner", std::nullopt, true},
               {"admin", QStringList{}, true},
               {"supervisor", QStringList{QStringLiteral("roles.manage")}, false},
               {"Owner", std::nullopt, false}};
  for (const auto &u : users) {
    SCOPED_TRACE(u.role);
    TeamRig rig({true, u.role, u.permissions});
    rig.answerRoles(pharmacyRoles());
    rig.openRoles();
    EXPECT_EQ(rig.visible(QStringLiteral("roles-add-fab")) != nullptr, u.shown);
  }
  // The loop's rigs are gone by now, so a fresh one with the default sign-in is used to follow the
  // button to the new role page.
  TeamRig rig;
  rig.answerRoles(pharmacyRoles());
  rig.openRoles();
  rig.click(QStringLiteral("roles-add-fab"));
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/roles/new"));
}

TEST_F(RolesListTest, ARefusalExplainsThePermissionAFailureRetriesAndHeals) {
  TeamRig rig;
  // The 403 names the missing permission in its details. The page answers with its denied view,
  // and the general error state must not show beside it.
  Json forbidden{{"ok", false},
                 {"error", {{"code", "forbidden"}, {"message", "Not allowed"}}},
                 {"details", {{"required_permission", "roles.manage"}}}};
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), LoopbackHttpResponse::json(403, forbidden));
  rig.openRoles();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("roles-denied")) != nullptr; }));
  EXPECT_EQ(rig.emptyState(QStringLiteral("roles-error")), nullptr);
  rig.closeWindow();

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), refusal(500, "server_error", "Database is resting"));
  // The container outlives the window and may still hold the refusal, so the provider is
  // invalidated for the reopened page to read the new route.
  rig.container->invalidate(rolesListProvider);
  rig.openRoles(true);
  ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("roles-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("roles-error"));
  // Title and message come from different places: the title is the page's own and is in Bengali,
  // while the message is the server's and stays in the language it was sent in.
  EXPECT_EQ(failed->setup().title, QStringLiteral("রোল লোড হয়নি"));
  EXPECT_EQ(failed->setup().message, QStringLiteral("Database is resting"));
  // The good answer is routed before the button is pressed, so the retry is the request that finds
  // it.
  rig.answerRoles(pharmacyRoles());
  ASSERT_NE(failed->actionButton(), nullptr);
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-card-role_sys_owner")) != nullptr; }))
      << "Retry loads again";
}

// GoogleTest builds a new fixture object for each test, so each gets its own rig with its own
// server, window and sign-in, and request counts start from zero.
class RoleEditorTest : public ::testing::Test {
 protected:
  // Waits for the name field, which shows only once the roles have arrived, since the bases and
  // permissions come from them. EXPECT is used because ASSERT does not work in a function that
  // returns a value.
  RoleEditorScreen *openNew() {
    rig.answerRoles(pharmacyRoles());
    RoleEditorScreen *editor = rig.openEditor(std::nullopt);
    EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-name")) != nullptr; }));
    return editor;
  }
  // The signal is emitted by hand because setCurrentIndex does not send activated, and it is
  // through a user's pick that the editor replaces the ticks with the base's defaults.
  void pickBase(const char *base) {
    auto *box = rig.visible<QComboBox>(QStringLiteral("role-editor-base"));
    ASSERT_NE(box, nullptr);
    const int index = box->findData(QString::fromLatin1(base));
    ASSERT_GE(index, 0) << base;
    box->setCurrentIndex(index);
    emit box->activated(index);
    rig.settle(20);
  }
  QCheckBox *tick(const QString &key) { return rig.visible<QCheckBox>(QStringLiteral("role-perm-") + key); }
  // Checks that the save bar is there first, so a page without one fails here clearly and not
  // later in a missing request or error.
  void save() {
    auto *bar = rig.visible<QWidget>(QStringLiteral("role-editor-save"));
    ASSERT_NE(bar, nullptr);
    rig.click(QStringLiteral("role-editor-save"));
  }
  // Gives an empty string while no error box shows, so it can be polled in a wait and also used to
  // check that an error has gone.
  QString errorText() { return rig.visible(QStringLiteral("role-editor-error")) ? rig.textOf(QStringLiteral("role-editor-error-text")) : QString(); }
  // When there is not exactly one request, the number of them is returned in place of a body.
  // Comparing it with an expected body then fails and prints, for example, 2. A body that does not
  // parse comes back as JSON null.
  Json onlyBody(const char *method, const char *path) {
    const auto sent = rig.requests(method, path);
    if (sent.size() != 1) return Json(int(sent.size()));
    return parseJson(sent.front().body).value_or(Json());
  }

  TeamRig rig;
};

// Follows one role through the floor rules: two default ticks, a third that needs supervisor, a
// fourth that needs admin, the fourth taken off again, and then the suggested switch.
TEST_F(RoleEditorTest, ANewRoleStartsOnViewerAndAPickedBaseTakesItsDefaults) {
  RoleEditorScreen *editor = openNew();
  EXPECT_EQ(editor->baseRole(), QStringLiteral("viewer"));
  EXPECT_TRUE(editor->ticked().isEmpty()) << "not viewer's defaults until a base is picked";
  EXPECT_EQ(rig.textOf(QStringLiteral("role-editor-counter")), QStringLiteral("0/12"));
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("role-editor-base"))->currentText(), QStringLiteral("Viewer"));
  EXPECT_EQ(rig.visible(QStringLiteral("role-floor-summary")), nullptr);

  // role_sys_cashier2 also has the cashier base but holds inventory.view. Its key is absent from
  // the ticks, so defaults come from one role and are not merged.
  pickBase("cashier");
  EXPECT_EQ(editor->ticked(), (QStringList{QStringLiteral("pos.operate"), QStringLiteral("sales.view")})) << "the first cashier role's";
  EXPECT_TRUE(tick(QStringLiteral("pos.operate"))->isChecked());
  EXPECT_EQ(rig.textOf(QStringLiteral("role-editor-counter")), QStringLiteral("2/12"));

  rig.click(QStringLiteral("role-perm-sales.refund"));
  EXPECT_EQ(editor->ticked().last(), QStringLiteral("sales.refund")) << "ticks keep the order they were made in";
  EXPECT_EQ(rig.textOf(QStringLiteral("role-perm-hint-sales.refund")),
            QStringLiteral("Needs the Admin base — a Cashier-based role cannot use this."));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-floor-summary-text")), QStringLiteral("1 of your 3 ticks will not work on a Cashier base."));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-floor-switch-base")), QStringLiteral("Switch base to Supervisor"));

  // One suggestion has to suit all blocked ticks: supervisor was enough for sales.refund, but
  // inventory.manage raises it to admin.
  rig.click(QStringLiteral("role-perm-inventory.manage"));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-perm-hint-inventory.manage")),
            QStringLiteral("Bulk price editing needs the Admin base — a Cashier-based role cannot use it."));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-floor-summary-text")), QStringLiteral("2 of your 4 ticks will not work on a Cashier base."));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-floor-switch-base")), QStringLiteral("Switch base to Admin"));
  // A second click takes the tick off, which leaves three ticks and brings the suggestion back to
  // supervisor for the next step.
  rig.click(QStringLiteral("role-perm-inventory.manage"));

  // This route differs from picking a base in the combo box: the pick replaces the ticks with
  // defaults, while this button changes only the base, so sales.refund stays ticked and now works.
  rig.click(QStringLiteral("role-floor-switch-base"));
  EXPECT_EQ(editor->baseRole(), QStringLiteral("supervisor"));
  EXPECT_EQ(editor->ticked().size(), 3) << "switching the base keeps the ticks";
  EXPECT_EQ(rig.visible(QStringLiteral("role-floor-summary")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("role-perm-hint-sales.refund")), nullptr);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("role-editor-base"))->currentText(), QStringLiteral("Supervisor"));
}

TEST_F(RoleEditorTest, PresetsFillAnEmptyNameOnlyAndClearTheError) {
  RoleEditorScreen *editor = openNew();
  // Saving with no name puts an error on screen first, so that the preset has something to clear.
  save();
  EXPECT_EQ(errorText(), QStringLiteral("Enter a role name"));
  rig.click(QStringLiteral("role-preset-purchasing.view"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Purchasing clerk"));
  EXPECT_EQ(editor->baseRole(), QStringLiteral("admin"));
  EXPECT_EQ(editor->ticked(), (QStringList{QStringLiteral("purchasing.view"), QStringLiteral("purchasing.manage")}));
  EXPECT_EQ(errorText(), QString()) << "a preset clears the error";

  // setText replaces the name the first preset filled in, as if the user had chosen another one.
  // The second preset must then leave it alone but still replace the ticks: no purchasing key
  // remains.
  rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->setText(QStringLiteral("Stock keeper"));
  rig.click(QStringLiteral("role-preset-inventory.view"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Stock keeper")) << "a typed name stays";
  EXPECT_EQ(editor->ticked(), (QStringList{QStringLiteral("inventory.view"), QStringLiteral("inventory.manage")}));
  // The save at the start was stopped by the missing name, and presets only fill the form, so the
  // server has seen no create.
  EXPECT_EQ(rig.requests("POST", "/api/roles").size(), 0);
}

TEST_F(RoleEditorTest, ChecksComeBeforeAnyRequest) {
  openNew();
  // Spaces alone count as no name.
  rig.type(QStringLiteral("role-editor-name"), QStringLiteral("   "));
  save();
  EXPECT_EQ(errorText(), QStringLiteral("Enter a role name"));
  rig.closeWindow();

  // Without system roles there is no base to start from.
  rig.answerRoles(Json::array({roleJson("role_x", "Custom", "cashier", false, Json::array({"sales.view"}))}));
  // The first half left the pharmacy's roles loaded, so they are dropped for the editor to read
  // the list that has only a custom role.
  rig.container->invalidate(rolesListProvider);
  rig.openEditor(std::nullopt, true);
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-name")) != nullptr; }));
  rig.type(QStringLiteral("role-editor-name"), QStringLiteral("Night"));
  save();
  // The name is filled in this time, so the save gets past that check and stops at the base.
  EXPECT_EQ(errorText(), QStringLiteral("ভিত্তি রোল বাছুন"));
  EXPECT_EQ(rig.requests("POST", "/api/roles").size(), 0);
}

TEST_F(RoleEditorTest, CreateSendsNoBlankDescriptionAndShowsWhyARefusalHappened) {
  openNew();
  // The outer spaces are there to show up in the body if they are not trimmed: "Night counter" is
  // expected.
  rig.type(QStringLiteral("role-editor-name"), QStringLiteral("  Night counter "));
  pickBase("cashier");
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/roles"), refusal(409, "name_taken", "Name taken"));
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return !errorText().isEmpty(); }));
  // Read before the controller is called directly below, since that call sends a second POST and
  // onlyBody would then return a count. The expected body has no description key at all, because
  // the field was left blank.
  const Json body = onlyBody("POST", "/api/roles");
  EXPECT_EQ(body, (Json{{"name", "Night counter"}, {"base_role", "cashier"}, {"permissions", {"pos.operate", "sales.view"}}}));
  // The same refusal through the controller: the box holds its error text, not the raw message.
  const RoleWriteResult refused = test::awaitTask(rig.container->read(rolesControllerProvider)
                                                      ->create(QStringLiteral("Night counter"), QStringLiteral("cashier"), {}, QString()));
  // Both checks come before cause is dereferenced, which would be undefined behaviour on an empty
  // optional.
  ASSERT_TRUE(refused.isErr());
  ASSERT_TRUE(refused.error().cause.has_value());
  EXPECT_EQ(errorText(), humanErrorText(ErrorValue(*refused.error().cause), false));
  // Without this, the comparison above would also pass if both texts were empty.
  EXPECT_FALSE(errorText().isEmpty());

  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/roles"), okData(Json{{"role", {{"id", "role_new"}}}}));
  // Counted just before the save, so that the list's earlier reads are not taken for the reload
  // that follows a create.
  const int listsBefore = int(rig.requests("GET", "/api/roles").size());
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.router->location() == QStringLiteral("/home/roles"); }));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Role created"));
  // The list's reload is a request of its own, which may reach the server after the page has changed.
  EXPECT_TRUE(rig.settleStepping([&] { return int(rig.requests("GET", "/api/roles").size()) > listsBefore; }))
      << "the list is read again";
}

TEST_F(RoleEditorTest, EditSendsTheDescriptionEvenEmptyAndShowsTheServersMessage) {
  rig.answerRoles(pharmacyRoles());
  RoleEditorScreen *editor = rig.openEditor(QStringLiteral("role_store_lead"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-name")) != nullptr; }));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Store lead"));
  EXPECT_EQ(editor->baseRole(), QStringLiteral("supervisor"));
  EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->toPlainText(), QStringLiteral("Runs the evening shift"));
  EXPECT_EQ(rig.textOf(QStringLiteral("role-editor-save")), QStringLiteral("Save changes"));

  // A blank description is handled differently here from a create: it is trimmed and sent as "",
  // so the server clears the old text, where a create leaves the key out.
  rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->setPlainText(QStringLiteral("   "));
  // This error carries a message but no code, and the message alone is enough for the editor to
  // show.
  rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/roles/role_store_lead"),
                   LoopbackHttpResponse::json(409, Json{{"error", {{"message", "Name taken"}}}}));
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return !errorText().isEmpty(); }));
  EXPECT_EQ(errorText(), QStringLiteral("Name taken"));
  EXPECT_EQ(onlyBody("PATCH", "/api/roles/role_store_lead"),
            (Json{{"name", "Store lead"}, {"base_role", "supervisor"}, {"permissions", {"sales.view"}}, {"description", ""}}));

  // A reload of the list does not overwrite what was typed.
  rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->setText(QStringLiteral("Evening lead"));
  rig.container->invalidate(rolesListProvider);
  // Waits for the second read of the list to reach the server; before that there would be no
  // reload that could overwrite anything.
  rig.settleStepping([&] { return rig.requests("GET", "/api/roles").size() >= 2; });
  // A wait meant to run out: it watches for the name to change and passes when that does not
  // happen. The null check covers a moment in which the field is not showing.
  EXPECT_FALSE(rig.settleUntil([&] {
    auto *name = rig.visible<QLineEdit>(QStringLiteral("role-editor-name"));
    return name && name->text() != QStringLiteral("Evening lead");
  }, 60)) << "the reload overwrote what was typed";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Evening lead"));
}

// A role whose every attempt lost its answer is saved again under the first key, so the server answers from
// its record; a refusal before it was a definite answer and left the key renewed.
TEST_F(RoleEditorTest, ASaveAfterLostAnswersIsTheSameRole) {
  openNew();
  rig.type(QStringLiteral("role-editor-name"), QStringLiteral("Night counter"));
  pickBase("cashier");
  // Counts the requests that reach the handler, automatic retries included. The first is refused,
  // and the later ones lose their connection until the route is replaced.
  int calls = 0;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/roles"), [&](const test::LoopbackHttpRequest &) {
    ++calls;
    if (calls == 1) return refusal(409, "name_taken", "Name taken");
    return LoopbackHttpResponse::connectionReset();
  });
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return !errorText().isEmpty(); }));
  save();
  // Waits for this exact text and not just for an error, because the refusal's message may still
  // be on screen from the first save.
  ASSERT_TRUE(rig.settleStepping([&] { return errorText() == QStringLiteral("You're offline — changing roles needs a connection."); }));
  // Includes the refusal at index 0, so at least two means at least one lost attempt. The exact
  // number depends on how often the client retries, which is why it is measured and not fixed.
  const qsizetype lost = rig.requests("POST", "/api/roles").size();
  ASSERT_GE(lost, 2);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/roles"), okData(Json{{"role", {{"id", "role_new"}}}}));
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return rig.router->location() == QStringLiteral("/home/roles"); }));
  const auto sent = rig.requests("POST", "/api/roles");
  ASSERT_GT(sent.size(), lost);
  EXPECT_NE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key")) << "the refusal was an answer";
  // From index 1 on, the lost attempts, their retries and the final successful save must share one
  // key. With two requests before the last save, sent[2] is compared with sent[1].
  for (qsizetype i = 2; i < sent.size(); ++i) EXPECT_EQ(sent[i].header("Idempotency-Key"), sent[1].header("Idempotency-Key")) << i;
}

TEST_F(RoleEditorTest, OfflineWritesSayANetworkIsNeeded) {
  openNew();
  // The editor opens while the server still answers, so its roles are loaded. Only then is the
  // client pointed at an address that refuses connections, which leaves the save as the step that
  // fails.
  rig.signIn(TeamSignIn{}, test::api_client_support::refusingLoopbackOrigin());
  rig.type(QStringLiteral("role-editor-name"), QStringLiteral("Night"));
  save();
  ASSERT_TRUE(rig.settleStepping([&] { return !errorText().isEmpty(); }));
  EXPECT_EQ(errorText(), QStringLiteral("You're offline — changing roles needs a connection."));
}

// Goes through the dialog twice, first cancelling and then confirming, so the single DELETE
// counted at the end belongs to the confirmed round.
TEST_F(RoleEditorTest, DeleteAsksThenRemovesAndLeavesQuietly) {
  rig.answerRoles(pharmacyRoles());
  rig.openEditor(QStringLiteral("role_store_lead"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-delete")) != nullptr; }));
  rig.click(QStringLiteral("role-editor-delete"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("role-delete-confirm")) != nullptr; }));
  rig.click(QStringLiteral("role-delete-dialog-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("role-delete-confirm")) == nullptr; }));
  // Gives a request time to arrive before deciding there was none; checking the count at once
  // could miss one still on its way.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("DELETE", "/api/roles/role_store_lead").isEmpty(); }, 40)) << "cancel deletes nothing";
  EXPECT_EQ(rig.requests("DELETE", "/api/roles/role_store_lead").size(), 0) << "cancel deletes nothing";

  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/roles/role_store_lead"), okData(Json{{"deleted", true}}));
  rig.click(QStringLiteral("role-editor-delete"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("role-delete-confirm")) != nullptr; }));
  rig.click(QStringLiteral("role-delete-confirm"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.router->location() == QStringLiteral("/home/roles"); }));
  EXPECT_EQ(rig.requests("DELETE", "/api/roles/role_store_lead").size(), 1);
  // A create ends with the notice "Role created" on the same page, so the silence here is specific
  // to deleting.
  EXPECT_EQ(rig.snackText(), QString()) << "no notice after a delete";
}

TEST_F(RoleEditorTest, ASystemRoleIsReadOnlyAndAnUnknownIdIsNotFound) {
  rig.answerRoles(pharmacyRoles());
  rig.openEditor(QStringLiteral("role_sys_cashier"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.visible(QStringLiteral("role-editor-name")) != nullptr; }));
  EXPECT_NE(rig.visible(QStringLiteral("role-editor-system-note")), nullptr);
  // These fields are shown but disabled, so the role can be read. The controls in the next loop
  // are not shown at all.
  for (const char *key : {"role-editor-name", "role-editor-base", "role-editor-desc", "role-perm-pos.operate"}) {
    EXPECT_FALSE(rig.visible(QString::fromLatin1(key))->isEnabled()) << key;
  }
  for (const char *key : {"role-editor-save", "role-editor-delete", "role-preset-purchasing.view", "role-floor-summary"}) {
    EXPECT_EQ(rig.visible(QString::fromLatin1(key)), nullptr) << key;
  }
  // The disabled box still shows what the role may do; a read-only view must not lose the ticks.
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("role-perm-pos.operate"))->isChecked());
  rig.closeWindow();

  // The id is not in the list that was served, so the editor reports it as not found and does not
  // open an empty form for it.
  rig.openEditor(QStringLiteral("role_gone"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("role-editor-not-found")) != nullptr; }));
  EXPECT_EQ(rig.emptyState(QStringLiteral("role-editor-not-found"))->setup().title, QStringLiteral("Role not found"));
}

}  // namespace
}  // namespace tavro::team_screens_test
