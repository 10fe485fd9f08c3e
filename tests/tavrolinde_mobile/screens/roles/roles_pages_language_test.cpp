// The role editor opened in English and switched to Bengali while it shows, over a loopback server as the
// cloud API: a new role filled in, one refused for its missing name, a custom role's edit scrolled, a system
// role shown view only, a role that is not there, and the roles failed to load. None of them may keep an
// English text the page has in Bengali, lose what the user typed, picked or ticked, or ask the server again.
#include "tests/tavrolinde_mobile/screens/roles/team_screens_rig.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::team_screens_test {
namespace roles_pages_language_test {

// Owner's twelve keys include those of the three other roles. role_store_lead is the one custom
// role, so it is the one whose editor offers Delete, and its name and description are what the
// scrolled case starts from.
Json roles() {
  return Json::array({
      roleJson("role_sys_owner", "owner", "owner", true,
               Json::array({"pos.operate", "sales.view", "sales.void", "sales.refund", "inventory.view", "inventory.manage", "purchasing.view",
                            "purchasing.manage", "staff.manage", "roles.manage", "branches.manage", "settings.manage"}),
               3),
      roleJson("role_sys_cashier", "cashier", "cashier", true, Json::array({"pos.operate", "sales.view"}), 2),
      roleJson("role_sys_viewer", "viewer", "viewer", true, Json::array({"sales.view"})),
      roleJson("role_store_lead", "Store lead", "supervisor", false, Json::array({"sales.view", "sales.refund"}), 1, "Runs the evening shift"),
  });
}

// One state of the editor and how to reach it. The first five members set up and name the state,
// change acts on the page once it shows, and kept checks what must survive the switch.
struct PageCase {
  const char *page;
  std::optional<QString> role;
  // The roles' answer: the list above when none.
  std::optional<LoopbackHttpResponse> answer;
  // What shows once the page is ready.
  const char *shown;
  // Runs on all three rigs of a case, so the English and Bengali reference texts are gathered from
  // a page in the same state as the one that is switched.
  std::function<void(TeamRig &rig)> change;
  // Runs only on the switched rig, after the texts and the request count have been compared.
  std::function<void(TeamRig &rig)> kept;
};

// An ASSERT in here leaves only this helper and not the calling test, which goes on with the
// failure recorded. findData gives -1 for an unknown key, hence the check before the index is
// used.
void pickBase(TeamRig &rig, const char *base) {
  auto *box = rig.visible<QComboBox>(QStringLiteral("role-editor-base"));
  ASSERT_NE(box, nullptr);
  const int index = box->findData(QString::fromLatin1(base));
  ASSERT_GE(index, 0) << base;
  box->setCurrentIndex(index);
  // setCurrentIndex alone does not emit activated, which Qt keeps for the user's own choice, so it
  // is sent here for the editor to take the new base.
  emit box->activated(index);
  rig.settle(20);
}

QCheckBox *tick(TeamRig &rig, const char *key) { return rig.visible<QCheckBox>(QStringLiteral("role-perm-") + QString::fromLatin1(key)); }

RoleEditorScreen *editor(TeamRig &rig) { return rig.visible<RoleEditorScreen>(QStringLiteral("role-editor-screen")); }

TEST(RolesPagesLanguageTest, ALanguageSwitchTurnsTheRoleEditorBengaliWithWhatWasTyped) {
  // The app locale is global, so it is put back by a destructor, which also runs when a failed
  // ASSERT leaves the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [](TeamRig &) {};
  const PageCase cases[] = {
      {"new role filled in", std::nullopt, std::nullopt, "role-editor-name",
       [](TeamRig &rig) {
         pickBase(rig, "cashier");
         rig.type(QStringLiteral("role-editor-name"), QStringLiteral("Night counter"));
         rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->setPlainText(QStringLiteral("After ten"));
         // Cashier brings pos.operate and sales.view, and inventory.view is not among them, so
         // this click ticks it and makes the three ticks counted after the switch.
         tick(rig, "inventory.view")->click();
         rig.settle(20);
       },
       [](TeamRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Night counter"));
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->toPlainText(), QStringLiteral("After ten"));
         // The base is checked twice, in the editor's own state and in the combo box, since
         // relabelling the box's items could move its selection without the editor noticing.
         EXPECT_EQ(editor(rig)->baseRole(), QStringLiteral("cashier"));
         EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("role-editor-base"))->currentData().toString(), QStringLiteral("cashier"));
         EXPECT_TRUE(tick(rig, "inventory.view")->isChecked());
         EXPECT_TRUE(tick(rig, "pos.operate")->isChecked());
         EXPECT_FALSE(tick(rig, "sales.void")->isChecked());
         EXPECT_EQ(editor(rig)->ticked().size(), 3);
       }},
      {"new role refused for its missing name", std::nullopt, std::nullopt, "role-editor-name",
       [](TeamRig &rig) {
         rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->setPlainText(QStringLiteral("After ten"));
         rig.click(QStringLiteral("role-editor-save"));
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("role-editor-error")) != nullptr; }));
       },
       [](TeamRig &rig) {
         // The error was raised while the page was in English, so this holds only if the message
         // is worded anew on the switch and not kept as finished text.
         EXPECT_EQ(rig.textOf(QStringLiteral("role-editor-error-text")).toStdString(), "নাম দিন");
         EXPECT_EQ(rig.visible<QPlainTextEdit>(QStringLiteral("role-editor-desc"))->toPlainText(), QStringLiteral("After ten"));
       }},
      {"a custom role's edit scrolled", QStringLiteral("role_store_lead"), std::nullopt, "role-editor-delete",
       [](TeamRig &rig) {
         // type adds to the text already there: "Store lead" becomes "Store lead 2".
         rig.type(QStringLiteral("role-editor-name"), QStringLiteral(" 2"));
         auto *form = rig.visible<QScrollArea>(QStringLiteral("role-editor-form"));
         // A scroll bar clamps its value to its maximum. If the form were too short to scroll by
         // 150, the position check after the switch would fail for a reason that has nothing to do
         // with the language.
         ASSERT_GE(form->verticalScrollBar()->maximum(), 150);
         form->verticalScrollBar()->setValue(150);
       },
       [](TeamRig &rig) {
         EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->text(), QStringLiteral("Store lead 2"));
         EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("role-editor-form"))->verticalScrollBar()->value(), 150) << "where it was scrolled";
         EXPECT_TRUE(tick(rig, "sales.refund")->isChecked());
       }},
      {"a system role view only", QStringLiteral("role_sys_owner"), std::nullopt, "role-editor-system-note", nothing,
       [](TeamRig &rig) { EXPECT_FALSE(rig.visible<QLineEdit>(QStringLiteral("role-editor-name"))->isEnabled()); }},
      {"a role that is not there", QStringLiteral("role_gone"), std::nullopt, "role-editor-not-found", nothing, nothing},
      {"roles that failed to load", std::nullopt, refusal(500, "server_error", "Database is resting"), "role-editor-error-state", nothing,
       nothing},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Brings a rig to the state of the case and returns the texts showing there. The route is set
    // before the editor opens, so the first read already gets the intended answer. It uses EXPECT
    // because ASSERT cannot be used in a lambda that returns a value.
    const auto opened = [&](TeamRig &rig, bool bengali) {
      if (c.answer) {
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/roles"), *c.answer);
      } else {
        rig.answerRoles(roles());
      }
      rig.openEditor(c.role, bengali, Brightness::light, {900, 700});
      EXPECT_TRUE(rig.settleStepping([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; })) << c.shown;
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    // Three rigs per case: one opened in English and one in Bengali give the reference texts, and
    // the third is opened in English and switched while it shows. Opening the Bengali one before
    // the third is harmless because each open names its language.
    TeamRig english;
    const QSet<QString> englishTexts = opened(english, false);
    TeamRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    TeamRig rig;
    opened(rig, false);
    // Counted after the page has settled and been changed, so only requests caused by the switch
    // itself could raise the number.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: when the English texts are passed as the ones now showing, something must
    // be reported. Without this, a comparison that finds nothing at all would pass the line above.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    c.kept(rig);
    // The next case starts from English again; RestoreLocale acts only once, at the end of the
    // whole test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace roles_pages_language_test
}  // namespace tavro::team_screens_test
