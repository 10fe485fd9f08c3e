// A staff member's profile over a loopback server: its facts, which lifecycle controls it offers, what each
// queues under the manager PIN (read back from the outbox), and the PIN reset shown once.
#include "tests/tavrolinde_mobile/screens/users/staff_screens_test_support.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <QAbstractButton>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::staff_screens_test {
namespace {

// Registers the answer for one member's GET. Path and body take the id from the same record, so
// they cannot disagree, and a test only has to give its member an id of its own. Call it before
// the page opens, so that the page's read finds the answer.
void serve(StaffRig &rig, const Json &user) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/") + QString::fromStdString(user.value("id", "")),
                   okData(Json{{"user", user}}));
}

// Route first, then the page, then a wait for the body. False means the body never showed; callers
// put this in ASSERT_TRUE, because the label reads that follow would have no profile to read from.
bool openLoaded(StaffRig &rig, const Json &user, bool bengali = false) {
  serve(rig, user);
  rig.openDetail(QString::fromStdString(user.value("id", "")), bengali);
  return rig.settleStepping([&] { return rig.shows(QStringLiteral("user-detail-body")); });
}

// Three records, each on its own rig: a cashier with hardly anything set, a pharmacist with most
// facts set, and a pharmacist without a grade. Between them they tell a fact that is hidden for
// the role from one that is shown as not set.
TEST(UserDetailScreenTest, TheFactsSayWhatIsNotSetAndNeverHappened) {
  StaffRig rig;
  Json bare = staffJson("usr_bare", "Bashir", "bashir@shop.bd", "cashier");
  // Both flags together make the enrolment read "Password + TOTP"; the pharmacist below sets
  // neither and reads "None".
  bare["has_password"] = true;
  bare["has_totp"] = true;
  bare["pharmacist_grade"] = "A";  // stored, but a cashier's profile does not show it
  ASSERT_TRUE(openLoaded(rig, bare));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-role")), QStringLiteral("Cashier"));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-branch")), QStringLiteral("All branches"));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-phone")), QStringLiteral("Not set"));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-last-login")), QStringLiteral("Never"));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-enrolment")), QStringLiteral("Password + TOTP"));
  EXPECT_FALSE(rig.shows(QStringLiteral("user-fact-bpc-grade")));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-detail-status")), QStringLiteral("Active"));
  EXPECT_TRUE(rig.shows(QStringLiteral("user-action-delete")));
  EXPECT_TRUE(rig.enabled(QStringLiteral("user-action-suspend")));

  StaffRig other;
  Json pharmacist = staffJson("usr_ph", "Farzana", "f@shop.bd", "pharmacist");
  pharmacist["pharmacist_grade"] = "B";
  pharmacist["branch_id"] = "brn_main";
  pharmacist["phone"] = "01711000000";
  pharmacist["last_login_at"] = "2026-05-30T04:00:00Z";
  ASSERT_TRUE(openLoaded(other, pharmacist));
  EXPECT_EQ(other.textOf(QStringLiteral("user-fact-bpc-grade")), QStringLiteral("Class B"));
  // Each registration fact falls back on its own: the grade is there, the number is not, and the
  // number's row stays with "Not set".
  EXPECT_EQ(other.textOf(QStringLiteral("user-fact-bpc-reg-no")), QStringLiteral("Not set"));
  EXPECT_EQ(other.textOf(QStringLiteral("user-fact-branch")), QStringLiteral("brn_main"));
  EXPECT_EQ(other.textOf(QStringLiteral("user-fact-phone")), QStringLiteral("01711000000"));
  // Only the year is checked, which leaves the date layout free. 04:00 UTC on 30 May lies in 2026
  // in every time zone, so the machine's zone does not matter either.
  EXPECT_TRUE(other.textOf(QStringLiteral("user-fact-last-login")).contains(QStringLiteral("2026")));
  EXPECT_EQ(other.textOf(QStringLiteral("user-fact-enrolment")), QStringLiteral("None"));

  // The counterpart of the cashier above: for a pharmacist a missing grade keeps its row and says
  // so, while the cashier's stored grade "A" gets no row at all.
  StaffRig noGrade;
  ASSERT_TRUE(openLoaded(noGrade, staffJson("usr_ng", "Nila", "n@shop.bd", "pharmacist")));
  EXPECT_EQ(noGrade.textOf(QStringLiteral("user-fact-bpc-grade")), QStringLiteral("Not set"));
}

// The controls depend on two things, whose account it is and its status. The first rig varies the
// id, the other two the status, with the signed-in user unchanged.
TEST(UserDetailScreenTest, TheControlsFollowTheAccountAndWhoIsLooking) {
  StaffRig own;
  // usr_1 is the signed-in user of the rig; the same id goes into the manager's PIN hash in the
  // queueing test further down.
  ASSERT_TRUE(openLoaded(own, staffJson("usr_1", "Owner Me", "owner@shop.bd", "owner")));
  // No suspending, archiving or deleting the account one is signed in with; a fresh PIN is one's own to mint.
  for (const char *key : {"user-action-suspend", "user-action-archive", "user-action-delete"}) {
    EXPECT_FALSE(own.shows(QString::fromLatin1(key))) << key;
  }
  EXPECT_TRUE(own.enabled(QStringLiteral("user-action-reset-pin")));

  StaffRig suspended;
  ASSERT_TRUE(openLoaded(suspended, staffJson("usr_s", "Sumon", "s@shop.bd", "cashier", "suspended")));
  EXPECT_EQ(suspended.textOf(QStringLiteral("user-detail-status")), QStringLiteral("Suspended"));
  // Shown and enabled are checked apart: for a suspended member the button keeps its place and is
  // only disabled, unlike one's own account, where it is missing.
  EXPECT_TRUE(suspended.shows(QStringLiteral("user-action-suspend")));
  EXPECT_FALSE(suspended.enabled(QStringLiteral("user-action-suspend")));

  StaffRig archived;
  ASSERT_TRUE(openLoaded(archived, staffJson("usr_a", "Arif", "a@shop.bd", "cashier", "archived")));
  EXPECT_EQ(archived.textOf(QStringLiteral("user-detail-status")), QStringLiteral("Archived"));
  // Archiving takes away the whole group of lifecycle controls, not single buttons. Editing stays
  // possible, and the click proves that the button really leads to the form.
  EXPECT_FALSE(archived.shows(QStringLiteral("user-detail-actions")));
  EXPECT_TRUE(archived.enabled(QStringLiteral("user-detail-edit-button")));
  archived.click(QStringLiteral("user-detail-edit-button"));
  EXPECT_TRUE(archived.settleUntil([&] { return archived.router->location() == QLatin1String("/home/users/usr_a/edit"); }));
}

// The member's page, opened from the staff list or on its own (a link): its back arrow goes back to the list.
TEST(UserDetailScreenTest, TheBackArrowGoesBackToTheStaffList) {
  for (const bool below : {true, false}) {
    SCOPED_TRACE(below);
    StaffRig rig;
    // With nothing below, the profile is made the router's location first and openLoaded then
    // opens it once more on top. The pop further down removes the upper page and leaves a profile
    // with an empty stack under it.
    if (!below) rig.router->go(QStringLiteral("/home/users/usr_c"));
    ASSERT_TRUE(openLoaded(rig, staffJson("usr_c", "Sumon", "s@shop.bd", "cashier")));
    if (!below) {
      rig.router->pop();  // the page opened on its own: nothing below it
      // Guards the setup: if something could still be popped, the arrow would be tested on the
      // same path as in the first round.
      ASSERT_FALSE(rig.router->canPop());
    }
    // Looked up only after the pop, so that the arrow belongs to the page that stayed and not to
    // the one just removed.
    auto *back = rig.visible<QAbstractButton>(QStringLiteral("user-detail-back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
    back->click();
    EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users"); })) << rig.router->location().toStdString();
  }
}

// One table row for each control, and a new rig for each row, so the outbox starts empty and the
// single entry found can only come from this round's click.
TEST(UserDetailScreenTest, SuspendArchiveAndDeleteQueueTheManagersAttestation) {
  // The attestation hashes the manager's own id and the PIN, joined by a colon. The member acted
  // on is usr_c, so hashing the wrong person's id would give a different value.
  const QString hash = sha256Hex(QStringLiteral("usr_1:1234"));
  struct Case {
    const char *button;
    const char *kind;
    const char *reason;
    // A Json and not a string, because a reason may have to be null. The delete case types three
    // blanks and expects Json(), which is null: a blank reason is queued as none, neither as "   "
    // nor as "".
    Json expectedReason;
    const char *snack;
  };
  const Case cases[] = {
      {"user-action-suspend", "user.suspend", "Left early", Json("Left early"), "User suspended (queued)"},
      {"user-action-archive", "user.archive", "Moved away", Json("Moved away"), "User archived (queued)"},
      {"user-action-delete", "user.delete", "   ", Json(), "User deleted (queued)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    StaffRig rig;
    ASSERT_TRUE(openLoaded(rig, staffJson("usr_c", "Chaya", "c@shop.bd")));
    rig.click(QString::fromLatin1(c.button));
    rig.answerPin(QStringLiteral("1234"), QString::fromLatin1(c.reason));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }));
    const auto rows = rig.outboxRows();
    // The wait above ends at the first entry; this check then rejects a second one queued by the
    // same confirmation.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first, QString::fromLatin1(c.kind));
    // value() with a default turns a missing key into an empty string, which fails the comparison
    // instead of throwing.
    EXPECT_EQ(rows[0].second.value("user_id", ""), "usr_c");
    EXPECT_EQ(QString::fromStdString(rows[0].second.value("manager_pin_hash", "")), hash);
    EXPECT_EQ(rows[0].second["reason"], c.expectedReason);
    EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QString::fromLatin1(c.snack); }));
    // After queueing, the page leaves for the list without waiting for the server to carry the
    // change out; the snack says "(queued)" for the same reason.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/users"); }));
  }
}

TEST(UserDetailScreenTest, ADismissedPinDialogChangesNothing) {
  StaffRig rig;
  ASSERT_TRUE(openLoaded(rig, staffJson("usr_c", "Chaya", "c@shop.bd")));
  rig.click(QStringLiteral("user-action-archive"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-pin-dialog-pin")));
  // Escape goes to the PIN field itself, so the dialog has to close even while the field takes the
  // keys.
  QTest::keyClick(rig.visible(QStringLiteral("user-pin-dialog-pin")), Qt::Key_Escape);
  ASSERT_TRUE(rig.waitGone(QStringLiteral("user-pin-dialog-pin")));
  // The wait is expected to run out: for 100 ms neither an outbox entry nor a snack may turn up.
  // Should one appear, the checks below show which of them it was.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty() || !rig.snackText().isEmpty(); }, 100)) << "a dismissed PIN archived";
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  EXPECT_EQ(rig.snackText(), QString());
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/users/usr_c"));
}

TEST(UserDetailScreenTest, AResetPinIsShownOnceAndLeftOutOfTheBreadcrumbs) {
  StaffRig rig;
  // The trail is reached through static calls and belongs to no rig, so entries from earlier tests
  // are cleared before this one starts.
  Breadcrumbs::clear();
  ASSERT_TRUE(openLoaded(rig, staffJson("usr_c", "Chaya", "c@shop.bd")));
  // The answer is in place before the cancelled round too, so both rounds meet the same server and
  // differ only in the button pressed.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_c/pin/reset"), okData(Json{{"pin", "482913"}}));
  rig.click(QStringLiteral("user-action-reset-pin"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-reset-pin-dialog")));
  rig.click(QStringLiteral("user-reset-pin-dialog-cancel"));
  ASSERT_TRUE(rig.waitGone(QStringLiteral("user-reset-pin-dialog")));
  // Opening the dialog and cancelling it must send nothing, since a reset request would already
  // replace the member's PIN.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("POST", "/api/users/usr_c/pin/reset").isEmpty(); }, 100)) << "Cancel asks nothing";
  EXPECT_TRUE(rig.requests("POST", "/api/users/usr_c/pin/reset").isEmpty()) << "Cancel asks nothing";

  // The second round also shows that a cancelled dialog can be opened again on the same page.
  rig.click(QStringLiteral("user-action-reset-pin"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-reset-pin-confirm")));
  rig.click(QStringLiteral("user-reset-pin-confirm"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-reset-pin-value")); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("user-reset-pin-value")), QStringLiteral("482913"));
  // The PIN is shown a single time, so it has to be selectable for copying. The & leaves a
  // non-zero flag only if mouse selection is on.
  EXPECT_TRUE(rig.visible<QLabel>(QStringLiteral("user-reset-pin-value"))->textInteractionFlags() & Qt::TextSelectableByMouse);
  rig.click(QStringLiteral("user-reset-pin-result-close"));
  ASSERT_TRUE(rig.waitGone(QStringLiteral("user-reset-pin-value")));
  // Read after the dialog has closed, so that crumbs left by asking, showing and closing are all
  // in the snapshot.
  for (const QString &crumb : Breadcrumbs::snapshot()) EXPECT_FALSE(crumb.contains(QStringLiteral("482913"))) << crumb.toStdString();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/users/usr_c")) << "a reset keeps the profile";
}

TEST(UserDetailScreenTest, AResetWithoutAPinOrWithoutAConnectionIsTold) {
  StaffRig rig;
  ASSERT_TRUE(openLoaded(rig, staffJson("usr_c", "Chaya", "c@shop.bd")));
  // The request succeeds but its data has no "pin" key. The page must report that and not open the
  // result dialog with an empty value.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_c/pin/reset"), okData(Json{{"ok_but", "nothing"}}));
  rig.click(QStringLiteral("user-action-reset-pin"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("user-reset-pin-confirm")));
  rig.click(QStringLiteral("user-reset-pin-confirm"));
  EXPECT_TRUE(rig.settleStepping([&] { return rig.snackText() == QLatin1String("PIN missing from response"); }));
  EXPECT_FALSE(rig.shows(QStringLiteral("user-reset-pin-result")));

  StaffRigOptions options;
  // Without an API client the profile comes from the sample staff, as the mock pill shows, so the
  // id is a sample one and no route is registered.
  options.apiClient = false;
  StaffRig offline(options);
  offline.openDetail(QStringLiteral("usr_mock_cash"));
  ASSERT_TRUE(offline.waitFor(QStringLiteral("user-detail-body")));
  EXPECT_TRUE(offline.shows(QStringLiteral("user-detail-mock-pill")));
  // The button and its confirmation work as usual without a connection; the refusal comes only
  // once the reset is confirmed.
  offline.click(QStringLiteral("user-action-reset-pin"));
  ASSERT_TRUE(offline.waitFor(QStringLiteral("user-reset-pin-confirm")));
  offline.click(QStringLiteral("user-reset-pin-confirm"));
  EXPECT_TRUE(offline.settleUntil([&] { return offline.snackText() == QLatin1String("Resetting a PIN requires a connection"); }));
}

TEST(UserDetailScreenTest, ALoadFailureSaysSoWithoutAnEditButton) {
  StaffRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_x"), refusal(404, "not_found", "No such user"));
  rig.openDetail(QStringLiteral("usr_x"));
  ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-detail-error")); }));
  // The title is the page's own fixed text and does not repeat the server's "No such user".
  EXPECT_EQ(rig.emptyState(QStringLiteral("user-detail-error"))->setup().title, QStringLiteral("Could not load user"));
  // No record was loaded, so there is nothing the edit form could be opened for.
  EXPECT_FALSE(rig.shows(QStringLiteral("user-detail-edit-button")));
}

}  // namespace
}  // namespace tavro::staff_screens_test

namespace tavro::staff_screens_test {
namespace {

// True as soon as one character lies in the Unicode block for Bengali, U+0980 to U+09FF. A mixed
// text such as "শ্রেণি B" therefore counts as Bengali despite its Latin letter.
bool hasBengaliLetter(const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF) return true;
  }
  return false;
}

// The texts of the page's own that read in English: every shown label and button with Latin letters and no
// Bengali one, but for what the staff member's record holds and the examples typed into empty fields.
QStringList englishTexts(StaffRig &rig, const QStringList &theirs) {
  QStringList english;
  // The search goes through the whole widget tree, which may hold hidden widgets as well; those
  // are skipped because nobody reads them.
  for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
    if (!widget->isVisible()) continue;
    QString text;
    // A widget is a label, a button or neither. For the rest the text stays empty and is dropped
    // below, so typed input and placeholders in line edits are not looked at.
    if (auto *label = qobject_cast<QLabel *>(widget)) text = label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) text = button->text();
    text = text.trimmed();
    // The exceptions match the whole trimmed text. An "F" in the list excuses the initial standing
    // alone, but not a label that merely begins with F.
    if (text.isEmpty() || hasBengaliLetter(text) || theirs.contains(text)) continue;
    // One ASCII letter is enough to count as English; a text of digits and signs, such as a phone
    // number, has none and is left out.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; })) english << text;
  }
  return english;
}

// A profile that fails to load says why in the shop's language: an outage reads as one, not as a missing user
// named in English.
TEST(UserDetailScreenTest, AFailedLoadSaysWhyInTheShopsLanguage) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    StaffRig rig;
    // The refusal carries an empty message, so the page has nothing to pass on and has to find its
    // own words for a 503.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_x"), refusal(503, "unavailable", ""));
    rig.openDetail(QStringLiteral("usr_x"), bengali);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-detail-error")); }));
    const QString message = rig.emptyState(QStringLiteral("user-detail-error"))->setup().message.value_or(QString());
    EXPECT_FALSE(message.contains(QStringLiteral("not found"))) << message.toStdString();
    EXPECT_FALSE(message.isEmpty());
    // Works in both directions: the Bengali page must have Bengali letters in its message and the
    // English page must have none.
    EXPECT_EQ(hasBengaliLetter(message), bengali) << message.toStdString();
  }
}

// In Bengali the staff member's page, the invitation and the edit form are Bengali throughout: the facts,
// the lifecycle controls, the form's labels, role and grade choices, its checks and its buttons.
TEST(UserDetailScreenTest, InBengaliTheStaffPagesSpeakBengali) {
  Json pharmacist = staffJson("usr_ph", "Farzana", "f@shop.bd", "pharmacist");
  pharmacist["pharmacist_grade"] = "B";
  pharmacist["has_password"] = true;
  // What may stay in Latin letters: the member's name, e-mail and initial, and the term TOTP.
  const QStringList theirs{QStringLiteral("Farzana"), QStringLiteral("f@shop.bd"), QStringLiteral("F"), QStringLiteral("TOTP")};
  {
    StaffRig rig;
    ASSERT_TRUE(openLoaded(rig, pharmacist, true));
    EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-role")), QStringLiteral("ফার্মাসিস্ট"));
    EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-bpc-grade")), QStringLiteral("শ্রেণি B"));
    EXPECT_EQ(rig.textOf(QStringLiteral("user-fact-last-login")), QStringLiteral("কখনো নয়"));
    EXPECT_EQ(rig.textOf(QStringLiteral("user-detail-status")), QStringLiteral("সক্রিয়"));
    EXPECT_EQ(englishTexts(rig, theirs), QStringList());
  }
  {
    StaffRig rig;
    // The edit form reads the same record as the profile, but openLoaded would open the profile,
    // so only the route is shared here.
    serve(rig, pharmacist);
    rig.openEdit(QStringLiteral("usr_ph"), true);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-edit-email")); }));
    EXPECT_EQ(englishTexts(rig, theirs), QStringList());
  }
  {
    StaffRig rig;
    rig.openNew(false, true);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-new-email")); }));
    // Typing a letter and clearing it leaves the field touched and empty, which brings up the
    // form's own check, so its error text is on screen when the English texts are collected.
    QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("user-new-email")), QStringLiteral("x"));
    rig.visible<QLineEdit>(QStringLiteral("user-new-email"))->clear();
    rig.settle();
    EXPECT_EQ(englishTexts(rig, theirs), QStringList());
    // Makes sure that the error really was showing; otherwise the search for English texts above
    // would have passed without covering it.
    EXPECT_EQ(rig.textOf(QStringLiteral("user-new-email-error")), QStringLiteral("ইমেইল দিতে হবে"));
  }
}

}  // namespace
}  // namespace tavro::staff_screens_test
