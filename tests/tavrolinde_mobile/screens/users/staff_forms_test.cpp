// The invite and edit forms driven by their keys: what they queue in the outbox (read back from the real
// database), when their button is off, and where they send the user afterwards.
#include "tests/tavrolinde_mobile/screens/users/staff_screens_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::staff_screens_test {
namespace {

// Drives both forms by object name and then checks what came out of it: the rows in the outbox,
// the snack text, the router's location and the state of the form's own button. Each test builds
// its own StaffRig, so no row or route carries over from another. The invite tests type into an
// empty form, while the edit tests first give the server a user to answer with, then open the form
// and wait for Save to come on. editFields does that whole round for one change and hands back the
// queued fields. The last test compares the texts of a form before and after the language changes
// under it.
void fillInvite(StaffRig &rig, const QString &email, const QString &name) {
  rig.type(QStringLiteral("user-new-email"), email);
  rig.type(QStringLiteral("user-new-name"), name);
}

const QString kInvite = QStringLiteral("user-new-invite-button");

TEST(UserNewScreenTest, TheInviteIsQueuedTrimmedAndLowerCasedWithoutBlankKeys) {
  StaffRig rig;
  rig.openNew();
  // Nothing is typed yet, so the required email and name are still missing.
  EXPECT_FALSE(rig.enabled(kInvite));
  fillInvite(rig, QStringLiteral("  Rahim@Shop.BD "), QStringLiteral(" Rahim Uddin "));
  // Three spaces are a touched but blank optional field. It must not hold the button off, and it
  // must not reach the payload as an empty string.
  rig.type(QStringLiteral("user-new-phone"), QStringLiteral("   "));
  ASSERT_TRUE(rig.enabled(kInvite));
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("user-new-role-cashier"))->isChecked()) << "Cashier to start with";
  rig.click(kInvite);
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("user.invite"));
  const Json &payload = rows[0].second;
  EXPECT_EQ(payload.value("email", ""), "rahim@shop.bd");
  EXPECT_EQ(payload.value("name", ""), "Rahim Uddin");
  EXPECT_EQ(payload.value("role", ""), "cashier");
  // Asked with contains() because value("phone", "") would give "" both for a missing key and for
  // an empty one, and the rule here is that the key is missing.
  for (const char *absent : {"phone", "branch_id", "pharmacist_grade", "pharmacist_reg_no"}) {
    EXPECT_FALSE(payload.contains(absent)) << absent;
  }
  // The id of the signed-in user, which is "usr_1" unless StaffRigOptions says otherwise.
  EXPECT_EQ(payload.value("created_by", ""), "usr_1");
  // Only the start of the snack is compared, so text that follows the first sentence does not
  // matter here.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText().startsWith(QStringLiteral("Invite queued.")); }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users"); })) << "back to the list";
}

TEST(UserNewScreenTest, TheEmailIsCheckedAsTypedAndTheButtonHasTheLastWord) {
  StaffRig rig;
  rig.openNew();
  // The name is valid from here on, so until it is cleared at the end the email alone decides
  // whether the button is on.
  rig.type(QStringLiteral("user-new-name"), QStringLiteral("Rahim"));
  rig.type(QStringLiteral("user-new-email"), QStringLiteral("a@b"));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-new-email-error")), QStringLiteral("Looks invalid"));
  EXPECT_FALSE(rig.enabled(kInvite));
  // 245 letters and the 10 characters of "@shop.bd.x" make 255, one more than the form accepts.
  // The address is otherwise well formed, so its length is the only thing that can turn the button
  // off.
  const QString longEmail = QString(245, QLatin1Char('a')) + QStringLiteral("@shop.bd.x");
  ASSERT_EQ(longEmail.size(), 255);
  rig.retype(QStringLiteral("user-new-email"), longEmail);
  // The message under the field and the state of the button are separate checks: a form can refuse
  // to send while the field shows no error.
  EXPECT_FALSE(rig.shows(QStringLiteral("user-new-email-error"))) << "too long, but no message";
  EXPECT_FALSE(rig.enabled(kInvite));
  // Dropping the first letter leaves 244 + 10 = 254 characters, the longest address that still
  // passes.
  rig.retype(QStringLiteral("user-new-email"), longEmail.mid(1));
  EXPECT_TRUE(rig.enabled(kInvite)) << "254 characters are accepted";
  // An emptied field changes its message from the invalid one to the required one, so the two
  // cases are told apart.
  rig.retype(QStringLiteral("user-new-email"), QString());
  EXPECT_EQ(rig.textOf(QStringLiteral("user-new-email-error")), QStringLiteral("Email is required"));
  rig.retype(QStringLiteral("user-new-name"), QString());
  EXPECT_EQ(rig.textOf(QStringLiteral("user-new-name-error")), QStringLiteral("Name is required"));
}

TEST(UserNewScreenTest, APharmacistNeedsAGradeAndNumberAndLeavingTheRoleClearsThem) {
  StaffRig rig;
  rig.openNew();
  fillInvite(rig, QStringLiteral("farzana@shop.bd"), QStringLiteral("Farzana"));
  // The grade pills are not on show for the default role, cashier. They appear once pharmacist is
  // picked.
  EXPECT_FALSE(rig.shows(QStringLiteral("user-new-grade-B")));
  rig.click(QStringLiteral("user-new-role-pharmacist"));
  // Email and name are filled, so what holds the button off now is the missing grade and
  // registration number.
  EXPECT_FALSE(rig.enabled(kInvite));
  rig.click(QStringLiteral("user-new-grade-B"));
  rig.type(QStringLiteral("user-new-reg-no"), QStringLiteral("BPC-1"));
  EXPECT_TRUE(rig.enabled(kInvite));
  // Leaving the role hides its two fields, and the return to pharmacist below shows whether their
  // values were dropped or merely hidden. Kept values could be sent later without the user having
  // entered them again.
  rig.click(QStringLiteral("user-new-role-cashier"));
  EXPECT_FALSE(rig.shows(QStringLiteral("user-new-reg-no")));
  rig.click(QStringLiteral("user-new-role-pharmacist"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("user-new-grade-B"))->isChecked());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("user-new-reg-no"))->text(), QString());
  // The button being off again shows that the form's own state was cleared as well, not just what
  // the widgets display.
  EXPECT_FALSE(rig.enabled(kInvite));
  rig.click(QStringLiteral("user-new-grade-B"));
  rig.type(QStringLiteral("user-new-reg-no"), QStringLiteral(" BPC-77 "));
  rig.type(QStringLiteral("user-new-branch"), QStringLiteral(" brn_main "));
  rig.click(kInvite);
  ASSERT_EQ(rig.outboxRows().size(), 1);
  // Copied, not bound by reference: outboxRows() returns a new list on each call, and a reference
  // into that temporary would dangle after this statement.
  const Json payload = rig.outboxRows()[0].second;
  EXPECT_EQ(payload.value("role", ""), "pharmacist");
  EXPECT_EQ(payload.value("pharmacist_grade", ""), "B");
  EXPECT_EQ(payload.value("pharmacist_reg_no", ""), "BPC-77");
  EXPECT_EQ(payload.value("branch_id", ""), "brn_main");
}

TEST(UserNewScreenTest, OutsidePharmaciesThereIsNoPharmacistToChoose) {
  StaffRigOptions options;
  // The kind of shop decides which roles are offered. This one is no pharmacy, so the pharmacist
  // pill must be missing.
  options.vertical = "gadget";
  StaffRig rig(options);
  rig.openNew();
  QStringList roles;
  // Collects the pills by the start of their object names. The comparison below is between lists,
  // so it checks the order of the roles too, not just which ones are there.
  for (QPushButton *pill : rig.visibleNamed<QPushButton>(QStringLiteral("user-new-role-"))) roles << pill->text();
  EXPECT_EQ(roles, (QStringList{"Owner", "Admin", "Supervisor", "Cashier", "Viewer"}));
}

TEST(UserNewScreenTest, ADoubleClickQueuesOneInviteAndADirectVisitReturnsToTheList) {
  StaffRig rig;
  // A direct visit replaces the location instead of pushing onto the list, so there is no page
  // beneath the form to pop to.
  rig.openNew(true);
  fillInvite(rig, QStringLiteral("d@shop.bd"), QStringLiteral("Dipu"));
  // Two presses before anything else runs: the second finds the invite already queued.
  rig.press(kInvite);
  rig.press(kInvite);
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
  // This wait is meant to fail: it gives a late second row 100 ms to turn up, and so takes that
  // long on each good run.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.outboxRows().size() > 1; }, 100)) << "a second invite queued";
  EXPECT_EQ(rig.outboxRows().size(), 1);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users"); }))
      << "nothing to go back to: the list";
  // The list has taken the place of the form. Had it been pushed on top, the router could still
  // pop back to a form that was already sent.
  EXPECT_FALSE(rig.router->canPop());
}

// The invite can be left without sending by its back arrow and by the keys a person goes back with, from
// whichever field holds the focus: to the page it was opened from, else (a direct visit) to the staff list.
TEST(UserNewScreenTest, ThePageIsLeftByItsBackArrowEscapeOrAltLeft) {
  // Each case names a way out, whether the form is opened directly, and the act of leaving. The
  // name goes into the trace, so a failure tells which case it belongs to.
  const struct {
    const char *way;
    bool direct;
    std::function<void(StaffRig &)> leave;
  } cases[] = {
      {"the arrow", false, [](StaffRig &rig) { rig.click(QStringLiteral("user-new-back")); }},
      {"Escape in the email field", false,
       [](StaffRig &rig) { QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("user-new-email")), Qt::Key_Escape); }},
      {"Alt+Left in the name field", false,
       [](StaffRig &rig) { QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("user-new-name")), Qt::Key_Left, Qt::AltModifier); }},
      {"Escape on a direct visit", true,
       [](StaffRig &rig) { QTest::keyClick(rig.visible<QLineEdit>(QStringLiteral("user-new-email")), Qt::Key_Escape); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.way);
    StaffRig rig;
    // Puts the list in place first, so a pushed form has it beneath. In the direct case the form
    // then replaces it.
    rig.router->go(QStringLiteral("/home/users"));
    rig.openNew(c.direct);
    rig.window()->activateWindow();
    // Qt matches window shortcuts only in the active window, and activation may arrive some event
    // turns after it is asked for. A key sent too early could be lost.
    ASSERT_TRUE(rig.settleUntil([&] { return QApplication::activeWindow() == rig.window(); }));
    // Text in the form makes this the case of leaving with something entered, and the outbox must
    // stay empty all the same.
    rig.type(QStringLiteral("user-new-email"), QStringLiteral("d@shop.bd"));
    ASSERT_EQ(rig.router->location(), QStringLiteral("/home/users/new"));
    ASSERT_TRUE(rig.visible<QToolButton>(QStringLiteral("user-new-back")));
    c.leave(rig);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users"); }));
    EXPECT_FALSE(rig.router->canPop()) << "a pop, not a second page on top";
    EXPECT_TRUE(rig.outboxRows().isEmpty()) << "nothing is sent";
  }
}

// --- Edit -----------------------------------------------------------------------------------------------

Json rahim(const char *email = "rahim@shop.bd") {
  // A complete pharmacist: grade and registration number are both set, so Save can come on without
  // an edit. The address is a parameter so that a test can serve one with capitals.
  Json user = staffJson("usr_rahim", "Rahim", email, "pharmacist");
  user["phone"] = "01711000000";
  user["branch_id"] = "brn_main";
  user["pharmacist_grade"] = "B";
  user["pharmacist_reg_no"] = "BPC-1";
  return user;
}

// Takes the path from the user's own id, so the address asked for and the user in the answer
// cannot differ. Call it before the page opens, since the page asks for the user on opening.
void serveUser(StaffRig &rig, const Json &user) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/") + QString::fromStdString(user.value("id", "")),
                   okData(Json{{"user", user}}));
}

const QString kSave = QStringLiteral("user-edit-save-button");

// Opens the form, runs `edit`, saves and returns the "fields" object of the newest row. Null means
// nothing was queued; the string "never loaded" means Save or the branch field did not show in
// time, and matches none of the expected objects. `user` must keep the id "usr_rahim", because
// that is the page opened here.
Json editFields(StaffRig &rig, const std::function<void()> &edit, const Json &user = rahim()) {
  serveUser(rig, user);
  rig.openEdit(QStringLiteral("usr_rahim"));
  // The form's fields are laid out with the Save button; Qt shows them a turn later.
  if (!rig.settleStepping([&] { return rig.enabled(kSave) && rig.shows(QStringLiteral("user-edit-branch")); })) return Json("never loaded");
  edit();
  rig.click(kSave);
  const auto rows = rig.outboxRows();
  if (rows.isEmpty()) return Json();
  return rows.last().second.value("fields", Json());
}

TEST(UserEditScreenTest, OnlyWhatChangedIsQueued) {
  {
    StaffRig rig;
    const Json fields = editFields(rig, [&] { rig.retype(QStringLiteral("user-edit-phone"), QStringLiteral("01811000000")); });
    // Comparing the whole dump proves that no other key was sent. Json is an ordered type, so the
    // text also fixes the order of the keys.
    EXPECT_EQ(fields.dump(), R"({"phone":"01811000000"})");
    EXPECT_EQ(rig.outboxRows().last().first, QStringLiteral("user.update"));
    EXPECT_EQ(rig.outboxRows().last().second.value("user_id", ""), "usr_rahim");
  }
  {
    StaffRig rig;
    // A cleared field is sent as null. Leaving the key out would read as "unchanged", and the old
    // branch would stay.
    EXPECT_EQ(editFields(rig, [&] { rig.retype(QStringLiteral("user-edit-branch"), QString()); }).dump(), R"({"branch_id":null})");
  }
  {
    StaffRig rig;
    EXPECT_EQ(editFields(rig, [] {}, rahim("Rahim@Shop.bd")).dump(), R"({"email":"rahim@shop.bd"})")
        << "a stored capital is saved in lower case";
  }
  {
    StaffRig rig;
    // One click changes three fields, because a cashier has no grade or registration number and
    // both must be emptied on the server as well.
    EXPECT_EQ(editFields(rig, [&] { rig.click(QStringLiteral("user-edit-role-cashier")); }).dump(),
              R"({"role":"cashier","pharmacist_grade":null,"pharmacist_reg_no":null})");
  }
}

// A role saved here and not yet sent is what the person's page then reads, not the server's old copy; the
// form's back arrow leaves for that page without saving.
TEST(UserEditScreenTest, ThePersonsPageReadsTheRoleJustSavedAndTheBackArrowLeavesTheForm) {
  {
    StaffRig rig;
    const Json fields = editFields(rig, [&] { rig.click(QStringLiteral("user-edit-role-cashier")); });
    ASSERT_EQ(fields.value("role", ""), "cashier");
    // The form leaves for the profile by itself after saving. Waiting for that keeps its
    // navigation from mixing with the page opened next.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users/usr_rahim"); }));
    rig.openDetail(QStringLiteral("usr_rahim"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-fact-role")); }));
    EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-role")), QStringLiteral("Cashier")) << "the server still says pharmacist";
  }
  {
    StaffRig rig;
    serveUser(rig, rahim());
    rig.openEdit(QStringLiteral("usr_rahim"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.enabled(kSave); }));
    ASSERT_TRUE(rig.shows(QStringLiteral("user-edit-back")));
    // A real change is pending when the arrow is clicked. Without it an empty outbox would prove
    // little, since saving an unchanged form queues nothing either.
    rig.retype(QStringLiteral("user-edit-phone"), QStringLiteral("01811000000"));
    rig.click(QStringLiteral("user-edit-back"));
    EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users/usr_rahim"); }));
    EXPECT_TRUE(rig.outboxRows().isEmpty()) << "leaving is no save";
  }
}

TEST(UserEditScreenTest, SavingNothingChangedQueuesNothingYetSaysSo) {
  StaffRig rig;
  const Json fields = editFields(rig, [] {});
  // Null alone could also come from a row without "fields", so the outbox itself is checked next.
  EXPECT_TRUE(fields.is_null());
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QLatin1String("User updated (queued)"); }));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users/usr_rahim"); })) << "back to the profile";
}

TEST(UserEditScreenTest, SaveStaysOffWhileLoadingAndAfterALoadError) {
  StaffRig rig;
  // The answer is held back, which keeps the form in its loading state for as long as the test
  // looks at it.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_slow"), LoopbackHttpResponse::stalled());
  rig.openEdit(QStringLiteral("usr_slow"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-edit-loading")));
  // enabled() is false for a missing button too, so the button must be seen to be there before its
  // being off says anything.
  EXPECT_TRUE(rig.shows(kSave));
  EXPECT_FALSE(rig.enabled(kSave));

  StaffRig failing;
  failing.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_gone"), refusal(404, "not_found", "No such user"));
  failing.openEdit(QStringLiteral("usr_gone"));
  // Steps the fake timers while waiting, so any back-off in the client passes without real time.
  ASSERT_TRUE(failing.settleStepping([&] { return failing.shows(QStringLiteral("user-edit-error")); }));
  EXPECT_EQ(failing.emptyState(QStringLiteral("user-edit-error"))->setup().title, QStringLiteral("Could not load user"));
  EXPECT_EQ(failing.emptyState(QStringLiteral("user-edit-error"))->setup().message, QStringLiteral("Not found — it may have been removed."));
  EXPECT_FALSE(failing.enabled(kSave));
}

TEST(UserEditScreenTest, OutsidePharmaciesAPharmacistKeepsTheRoleUntilAnotherIsChosen) {
  StaffRigOptions options;
  // This shop does not offer pharmacist to new staff, but the user served below already is one.
  options.vertical = "supermarket";
  StaffRig rig(options);
  serveUser(rig, rahim());
  rig.openEdit(QStringLiteral("usr_rahim"));
  // A button laid into a shown form shows a turn after it is added (Qt's queued show): wait for the role row too.
  ASSERT_TRUE(rig.settleStepping([&] { return rig.enabled(kSave) && rig.shows(QStringLiteral("user-edit-role-pharmacist")); }));
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("user-edit-role-pharmacist"))->isChecked());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("user-edit-grade-B"))->isChecked());
  rig.click(QStringLiteral("user-edit-role-viewer"));
  // The pill was there only because the user held the role. After another choice it goes, together
  // with the pharmacist's own fields.
  EXPECT_FALSE(rig.shows(QStringLiteral("user-edit-role-pharmacist")));
  EXPECT_FALSE(rig.shows(QStringLiteral("user-edit-reg-no")));
}

// A language switched while the invite form (a pharmacist with a grade, an email error showing), the edit form
// or an edit that failed to load is open: no English text is left where the form has a Bengali one, what was
// typed and chosen stays, and nothing is asked of the server again.
TEST(StaffFormsLanguageTest, ALanguageSwitchTurnsTheOpenFormBengali) {
  // The app's locale is shared by the whole process. The destructor puts it back even when an
  // ASSERT leaves the test early, and as the first local it is destroyed after everything declared
  // below it.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *page;
    std::function<void(StaffRig &, bool)> open;
    const char *field;  // typed before the switch and kept; null: no form
    const char *chosen;
  } cases[] = {
      {"invite",
       [](StaffRig &rig, bool bengali) {
         rig.openNew(false, bengali);
         rig.type(QStringLiteral("user-new-name"), QStringLiteral("Farzana"));
         // An address the form calls invalid, so that an error message is on show and has to
         // change language along with the labels.
         rig.type(QStringLiteral("user-new-email"), QStringLiteral("farzana@shop"));
         rig.click(QStringLiteral("user-new-role-pharmacist"));
         rig.click(QStringLiteral("user-new-grade-B"));
         EXPECT_TRUE(rig.shows(QStringLiteral("user-new-email-error")));
       },
       "user-new-email", "user-new-grade-B"},
      {"edit",
       [](StaffRig &rig, bool bengali) {
         serveUser(rig, rahim());
         rig.openEdit(QStringLiteral("usr_rahim"), bengali);
         EXPECT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-edit-reg-no")); }));
       },
       "user-edit-reg-no", "user-edit-role-pharmacist"},
      {"an edit that failed to load",
       [](StaffRig &rig, bool bengali) {
         rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_gone"), refusal(404, "not_found", "No such user"));
         rig.openEdit(QStringLiteral("usr_gone"), bengali);
         EXPECT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-edit-error")); }));
       },
       nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Three rigs for each case: one opened in English, one opened in Bengali as the model, and one
    // opened in English and then switched.
    StaffRig english;
    c.open(english, false);
    const QSet<QString> englishTexts = test::settledTextsIn(english.window());
    StaffRig bengali;
    c.open(bengali, true);
    const QSet<QString> bengaliTexts = test::settledTextsIn(bengali.window());
    StaffRig rig;
    c.open(rig, false);
    QString typed;
    if (c.field) typed = rig.visible<QLineEdit>(QString::fromLatin1(c.field))->text();
    // Counted just before the switch, so a reload set off by the new language would show as a
    // higher number below.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the comparison itself: given the English texts as if they were the switched ones,
    // it must find something left over. Otherwise the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the form reads as it does opened in Bengali";
    if (c.field) {
      EXPECT_FALSE(typed.isEmpty());
      EXPECT_EQ(rig.visible<QLineEdit>(QString::fromLatin1(c.field))->text(), typed);
      EXPECT_TRUE(rig.visible<QPushButton>(QString::fromLatin1(c.chosen))->isChecked());
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case opens its first rig in English again.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::staff_screens_test
