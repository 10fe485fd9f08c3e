// The pharmacist on duty, from the app bar's chip: the signed-in user's own sign-in by their grade, sign-out,
// and another pharmacist by PIN, who goes on duty once the server has taken the PIN, with the grade its answer
// gives. Every sign-in and sign-out is read back from the outbox's audit rows; the pharmacists and the PIN's
// check come from the loopback server, and once from the api stand-in, where a cashier's counter seats the
// shop's Grade-A pharmacist and the compliance summary names her.
#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"
#include "tests/support/find_named.h"

#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::pos_chrome_test {

namespace {

// One audit row of the outbox, parsed twice: the payload is JSON, and its diff_json field is a
// string that holds JSON of its own. Keeping the inner object apart lets a test compare it whole,
// so an extra field fails the comparison too.
struct AuditRow {
  Json payload;
  Json diff;
};

// Reads the rows in the order of their ids, so index 0 is the row queued first. Rows of other
// kinds are left out, and an empty list means that no audit was queued.
QList<AuditRow> auditRows(ChromeRig &rig) {
  QList<AuditRow> rows;
  for (const SqlRow &row : rig.db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'audit_log' ORDER BY id"))) {
    AuditRow audit;
    audit.payload = Json::parse(row[0].asText().toStdString());
    // A payload without diff_json gives an empty object here, so it fails in the test's comparison
    // and not in the parser.
    audit.diff = Json::parse(audit.payload.value("diff_json", std::string("{}")));
    rows.append(audit);
  }
  return rows;
}

// The pointers own nothing; they are meant for string literals, which live as long as the program.
struct Listed {
  const char *id;
  const char *name;
  const char *grade;
};

// Must run before the PIN dialog asks for its list. Calling it again changes the answer for the
// next time the dialog is opened.
void servePharmacists(ChromeRig &rig, const std::vector<Listed> &pharmacists) {
  // Starts as an array, not as a plain Json, which would be null: with no pharmacists the answer
  // must still be a successful one with an empty list, unlike the failed one a test sets up by
  // hand.
  Json list = Json::array();
  for (const Listed &listed : pharmacists) {
    list.push_back(Json{{"id", listed.id}, {"name", listed.name}, {"role", "pharmacist"}, {"pharmacist_grade", listed.grade}});
  }
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/pharmacists"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"pharmacists", list}}}}));
}

// The server's answer to a PIN check: the record with `grade` (200), or a refusal with `code`.
void answerPinCheck(ChromeRig &rig, int status, const char *codeOrGrade) {
  Json body;
  if (status == 200) {
    // A confirmed check names m2, Farzana Haque, whoever the request was for, so a test that
    // expects 200 has to pick her in the dialog.
    body = Json{{"ok", true},
                {"data", Json{{"user", Json{{"id", "m2"}, {"name", "Farzana Haque"}, {"role", "pharmacist"}, {"pharmacist_grade", codeOrGrade}}}}}};
  } else {
    body = Json{{"ok", false}, {"error", Json{{"code", codeOrGrade}, {"message", "refused"}}}};
  }
  rig.server.http().route(QStringLiteral("POST"), QStringLiteral("/api/users/pharmacists/check-pin"), test::LoopbackHttpResponse::json(status, body));
}

// The sign-in dialog from the app bar's chip.
void openDialog(ChromeRig &rig) {
  // Goes through the chip as a user would, so the screen must be open already. The check that
  // follows ends this helper alone when it fails; the calling test runs on.
  rig.clickWidget(rig.find(QStringLiteral("pos-pharmacist-chip")));
  ASSERT_TRUE(rig.shown("pharmacist-signin-dialog"));
}

// A button of the dialog on screen now (closed dialogs linger hidden until deleted).
QPushButton *button(ChromeRig &rig, const char *name) {
  // Returns the first visible match and null when there is none. The tests rely on the null to
  // assert that the dialog does not offer a button.
  for (QPushButton *found : rig.window()->findChildren<QPushButton *>(QString::fromLatin1(name))) {
    if (found->isVisible()) return found;
  }
  return nullptr;
}

// The same search for any widget class, used for labels, combo boxes and line edits. Null again
// means that nothing of that name is on screen.
template <class W>
W *visible(ChromeRig &rig, const char *name) {
  for (W *found : test::findAllNamed<W>(rig.window(), QString::fromLatin1(name))) {
    if (found->isVisible()) return found;
  }
  return nullptr;
}

// A missing label and a label without text both give an empty string, so a test that has to tell
// them apart asks for the widget itself.
QString visibleText(ChromeRig &rig, const char *name) {
  QLabel *label = visible<QLabel>(rig, name);
  return label ? label->text() : QString();
}

}  // namespace

// The user record holds a lower-case "b"; the chip, the session and the audit row must all come
// out as Grade B.
TEST(PosChromePharmacist, OwnSignInTakesTheGradeInAnyCaseAndIsAudited) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("pharmacist"), QStringLiteral("b"));
  rig.openScreen();
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-text"), QStringLiteral("Sign in"));
  openDialog(rig);
  EXPECT_EQ(visibleText(rig, "pharmacist-grade-chip"), QStringLiteral("Grade B pharmacist"));
  // Nobody is on duty yet, so there is nobody to sign out.
  EXPECT_EQ(button(rig, "pharmacist-signout"), nullptr);
  rig.clickWidget(button(rig, "pharmacist-signin-confirm"));
  EXPECT_FALSE(rig.shown("pharmacist-signin-dialog"));
  const std::optional<PharmacistSession> session = rig.container->read(pharmacistSessionProvider);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->grade, LicenseGrade::b);
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-grade"), QStringLiteral("B"));
  // The label may show a shortened name where space is tight, so the test reads the full text and
  // not what is drawn.
  EXPECT_EQ(rig.find<PosElidedLabel>(QStringLiteral("pos-pharmacist-chip-text"))->fullText(), QStringLiteral("Rahima Akter"));

  openDialog(rig);
  EXPECT_EQ(visibleText(rig, "pharmacist-on-duty-text"), QStringLiteral("On duty. NCD A/B dispense requires a Grade-A pharmacist."));
  // The dialog has been opened a second time by now, and there is still one row: opening it audits
  // nothing.
  const QList<AuditRow> rows = auditRows(rig);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].payload["action"], "pharmacist.signed_in");
  EXPECT_EQ(rows[0].payload["target_table"], "users");
  EXPECT_EQ(rows[0].payload["target_id"], "u1");
  // An own sign-in records just the grade and the name. A sign-in by PIN adds the id and the hash
  // that vouch for it, as the test of the PIN answers shows.
  EXPECT_EQ(rows[0].diff, (Json{{"grade", "B"}, {"name", "Rahima Akter"}}));
}

// With grade "D" the dialog still shows its eligible body and a confirm button, but no grade chip.
// Confirming must leave the dialog open, with no session and no audit row, so an unknown grade is
// not rounded to a known one.
TEST(PosChromePharmacist, AGradeOtherThanABOrCLeavesNobodyOnDuty) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("pharmacist"), QStringLiteral("D"));
  rig.openScreen();
  openDialog(rig);
  EXPECT_EQ(visible<QLabel>(rig, "pharmacist-grade-chip"), nullptr);
  EXPECT_FALSE(visibleText(rig, "pharmacist-signin-note").isEmpty()) << "the eligible body";
  rig.clickWidget(button(rig, "pharmacist-signin-confirm"));
  EXPECT_TRUE(rig.shown("pharmacist-signin-dialog"));
  EXPECT_FALSE(rig.container->read(pharmacistSessionProvider));
  EXPECT_TRUE(auditRows(rig).isEmpty());
}

// The text has to name the account by its email, so that staff can tell the owner which record
// needs the grade. The email reads the same in both languages, which lets one check serve both
// passes.
TEST(PosChromePharmacist, AUserWithoutAGradeIsToldWhatToAskForInBothLanguages) {
  for (const bool bengali : {false, true}) {
    ChromeRig rig;
    rig.signInAs(QStringLiteral("cashier"));
    rig.openScreen({1200, 760}, bengali);
    openDialog(rig);
    EXPECT_TRUE(visible<QLabel>(rig, "pharmacist-no-grade-heading"));
    const QString text = visibleText(rig, "pharmacist-no-grade-text");
    EXPECT_TRUE(text.contains(QStringLiteral("\"rahima@example.com\""))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("pharmacist_grade"))) << "no field names for staff";
    EXPECT_NE(button(rig, "pharmacist-signin-close"), nullptr);
    EXPECT_NE(button(rig, "pharmacist-signin-other"), nullptr);
    // Without a grade the user can close the dialog or call another pharmacist, but cannot go on
    // duty, and there is nobody to sign out.
    EXPECT_EQ(button(rig, "pharmacist-signin-confirm"), nullptr);
    EXPECT_EQ(button(rig, "pharmacist-signout"), nullptr);
  }
}

// The person on duty, u9, is not the signed-in owner who presses the button. The audit row must
// name u9, the one whose duty ends.
TEST(PosChromePharmacist, SignOutAuditsThePharmacistShownWhenTheDialogOpened) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("owner"));
  rig.openScreen();
  // Seating somebody through the state queues no audit row, so the single row found below comes
  // from the sign-out.
  ASSERT_TRUE(rig.container->read(posStateProvider)->setPharmacist(QStringLiteral("Dr. Nasrin"), QStringLiteral("A"),
                                                                   QStringLiteral("pharmacist"), QStringLiteral("u9")));
  openDialog(rig);
  EXPECT_EQ(visibleText(rig, "pharmacist-on-duty-text"), QStringLiteral("Grade-A pharmacist on duty — NCD A/B dispense allowed."));
  rig.clickWidget(button(rig, "pharmacist-signout"));
  EXPECT_FALSE(rig.container->read(pharmacistSessionProvider));
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-text"), QStringLiteral("Sign in"));
  const QList<AuditRow> rows = auditRows(rig);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].payload["action"], "pharmacist.signed_out");
  EXPECT_EQ(rows[0].payload["target_id"], "u9");
  EXPECT_EQ(rows[0].diff, (Json{{"grade", "A"}, {"name", "Dr. Nasrin"}}));
}

TEST(PosChromePharmacist, WithoutAWorkspaceNothingIsQueued) {
  ChromeRig rig;
  rig.openScreen();
  // The workspace is taken away after the screen has opened, and the settle lets the widgets that
  // watch it follow before the dialog is used.
  rig.container->set(rigWorkspaceProvider, std::nullopt);
  rig.settle();
  ASSERT_TRUE(rig.container->read(posStateProvider)->setPharmacist(QStringLiteral("Dr. Nasrin"), QStringLiteral("A"),
                                                                   QStringLiteral("pharmacist"), QStringLiteral("u9")));
  openDialog(rig);
  rig.clickWidget(button(rig, "pharmacist-signout"));
  EXPECT_FALSE(rig.container->read(pharmacistSessionProvider)) << "sign-out works all the same";
  // Counts rows of every kind, not just audit rows, so nothing else may have been queued either.
  // COUNT(*) gives a row even for an empty table, so the result can be dereferenced.
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
}

// The PIN dialog of the dialog's "Another (PIN)", with its pharmacist picked.
void pickAndType(ChromeRig &rig, int index, const QString &pin) {
  // The list arrives over HTTP after the dialog has opened, so this waits until the picker holds
  // the wanted entry: index 1 needs at least two. The widget is looked up anew on each try, as it
  // may not exist yet.
  ASSERT_TRUE(rig.settleUntil([&] { return visible<QComboBox>(rig, "other-pharmacist-picker") &&
                                           visible<QComboBox>(rig, "other-pharmacist-picker")->count() > index; }));
  auto *picker = visible<QComboBox>(rig, "other-pharmacist-picker");
  picker->setCurrentIndex(index);
  // Qt sends activated when a user picks an entry, not when code sets the index, so the signal is
  // emitted by hand. Without it, a dialog that listens for activated would not learn of the
  // choice.
  emit picker->activated(index);
  QTest::keyClicks(visible<QLineEdit>(rig, "other-pharmacist-pin"), pin);
}

TEST(PosChromePharmacist, ThePinDialogOffersTheShopsPharmacistsWithAWellFormedPin) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("cashier"));
  servePharmacists(rig, {{"m1", "Abdul Karim", "A"}, {"m2", "Farzana Haque", "B"}});
  rig.openScreen();
  openDialog(rig);
  rig.clickWidget(button(rig, "pharmacist-signin-other"));
  ASSERT_TRUE(rig.settleUntil([&] { return visible<QComboBox>(rig, "other-pharmacist-picker") &&
                                           visible<QComboBox>(rig, "other-pharmacist-picker")->count() == 2; }));
  auto *picker = visible<QComboBox>(rig, "other-pharmacist-picker");
  EXPECT_EQ(picker->itemText(1), QStringLiteral("Farzana Haque · Pharmacist"));
  // The key lists the ids in the order of the list, so another set of pharmacists gives another
  // key.
  EXPECT_EQ(picker->property("listKey").toString(), QStringLiteral("other-pharma-list:m1,m2"));
  auto *pin = visible<QLineEdit>(rig, "other-pharmacist-pin");
  QPushButton *confirm = button(rig, "other-pharmacist-confirm");
  // "123" stays too short, "12a" loses its letter and leaves "12", and "1234567" loses its seventh
  // digit and leaves "123456". Only the last one enables the button. It has to stay last, because
  // the check after the loop reads what it left in the field.
  for (const char *typed : {"123", "12a", "1234567"}) {
    pin->clear();
    QTest::keyClicks(pin, QString::fromLatin1(typed));
    // The expectation goes by the text the field kept, not by the keys typed, since the field
    // drops some of them.
    EXPECT_EQ(confirm->isEnabled(), pin->text().size() >= 4) << typed << " -> " << pin->text().toStdString();
  }
  EXPECT_EQ(pin->text(), QStringLiteral("123456")) << "digits only, six at most";
  rig.clickWidget(button(rig, "other-pharmacist-cancel"));

  // A list that cannot be read, or an empty one, offers nobody and asks no PIN.
  for (const bool failed : {true, false}) {
    // The sign-in dialog stays open beneath, so each pass just presses its button again and the
    // list is asked for anew. Both passes must end in the same message, whether the server failed
    // or had nobody to name.
    SCOPED_TRACE(failed ? "a failed list" : "no pharmacist");
    if (failed) {
      rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/pharmacists"), test::LoopbackHttpResponse::json(500, "{}"));
    } else {
      servePharmacists(rig, {});
    }
    rig.clickWidget(button(rig, "pharmacist-signin-other"));
    ASSERT_TRUE(rig.settleUntil([&] {
      return visibleText(rig, "other-pharmacist-empty") == QStringLiteral("No eligible pharmacists available offline. Connect and retry.");
    })) << visibleText(rig, "other-pharmacist-empty").toStdString();
    EXPECT_FALSE(button(rig, "other-pharmacist-confirm")->isEnabled());
    EXPECT_EQ(visible<QLineEdit>(rig, "other-pharmacist-pin"), nullptr) << "no PIN is asked with nobody to sign in";
    rig.clickWidget(button(rig, "other-pharmacist-cancel"));
  }
}

TEST(PosChromePharmacist, APinSignInSeatsOnlyWhomTheServerConfirmsWithTheGradeOfItsAnswer) {
  // codeOrGrade is the grade for status 200 and the error code for the others. An empty statusText
  // marks the case that seats the pharmacist, and the checks below branch on it.
  struct Case {
    const char *what;
    int status;
    const char *codeOrGrade;
    const char *statusText;  // empty: seated
  } cases[] = {
      {"confirmed, grade B", 200, "B", ""},
      {"a wrong PIN", 403, "invalid_pin", "The PIN was not accepted for Farzana Haque. Nobody was put on duty."},
      {"too many wrong PINs", 429, "too_many_attempts", "Too many wrong PINs for Farzana Haque. Ask the owner to reset their PIN."},
      {"no PIN yet", 403, "pin_not_set", "Farzana Haque has no PIN yet. Ask the owner to set one, then try again."},
      {"no grade", 422, "not_a_pharmacist", "Farzana Haque has no pharmacist grade on their user record, so nobody was put on duty."},
      {"the server fails", 500, "server_error",
       "Could not check the PIN of Farzana Haque with the server, so nobody was put on duty. Connect and try again."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ChromeRig rig;
    rig.signInAs(QStringLiteral("cashier"));
    // The list gives Farzana Grade A while the confirming answer says B. The difference is
    // deliberate: with equal grades the test could not tell which of the two the session took.
    servePharmacists(rig, {{"m1", "Abdul Karim", "A"}, {"m2", "Farzana Haque", "A"}});
    answerPinCheck(rig, c.status, c.codeOrGrade);
    rig.openScreen();
    openDialog(rig);
    rig.clickWidget(button(rig, "pharmacist-signin-other"));
    pickAndType(rig, 1, QStringLiteral("4321"));
    rig.clickWidget(button(rig, "other-pharmacist-confirm"));
    // Ends on a session or on the expected message. If a refusal seated somebody by mistake, the
    // wait would end as well and the checks below would report it. The test on *c.statusText
    // matters for the seated case: a missing label reads as empty text, which would match the
    // empty statusText at once.
    ASSERT_TRUE(rig.settleUntil([&] {
      return rig.container->read(pharmacistSessionProvider).has_value() ||
             (*c.statusText && visibleText(rig, "pharmacist-signin-status") == QString::fromUtf8(c.statusText));
    })) << visibleText(rig, "pharmacist-signin-status").toStdString();
    const QList<test::LoopbackHttpRequest> checks = rig.server.http().requestsTo(QStringLiteral("POST"), QStringLiteral("/api/users/pharmacists/check-pin"));
    ASSERT_EQ(checks.size(), 1) << "one check, never retried";
    const Json sent = Json::parse(checks[0].body.toStdString());
    // The hash is taken over the user id, a colon and the PIN, here "m2:4321", so the same PIN
    // gives another hash for another user. Comparing the whole body also rules out extra fields.
    EXPECT_EQ(sent, (Json{{"user_id", "m2"}, {"manager_pin_hash", sha256Hex(QStringLiteral("m2:4321")).toStdString()}}))
        << "the attestation, never the PIN";
    const std::optional<PharmacistSession> session = rig.container->read(pharmacistSessionProvider);
    const QList<AuditRow> rows = auditRows(rig);
    // A refusal leaves the sign-in dialog open with its message and queues no audit row; the
    // remaining checks are for the seated case.
    if (*c.statusText) {
      EXPECT_FALSE(session.has_value());
      EXPECT_TRUE(rig.shown("pharmacist-signin-dialog"));
      EXPECT_TRUE(rows.isEmpty());
      continue;
    }
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->grade, LicenseGrade::b) << "the answer's grade, not the list's nor Grade A";
    EXPECT_EQ(session->userId, QStringLiteral("m2"));
    EXPECT_EQ(session->displayName, QStringLiteral("Farzana Haque"));
    EXPECT_FALSE(rig.shown("pharmacist-signin-dialog"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].payload["target_id"], "m2");
    // The audit row carries the same hash that was sent for the check, next to the id it was made
    // for.
    EXPECT_EQ(rows[0].diff, (Json{{"grade", "B"},
                                  {"name", "Farzana Haque"},
                                  {"manager_user_id", "m2"},
                                  {"manager_pin_hash", sha256Hex(QStringLiteral("m2:4321")).toStdString()}}));
    // Searches the raw stored text and not the parsed fields, so the PIN would be found wherever
    // in the payload it stood.
    const QString stored = rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'audit_log'"))->at(0).asText();
    EXPECT_FALSE(stored.contains(QStringLiteral("4321"))) << "the PIN itself is never stored";
  }
}

// Against the api stand-in: the owner has made Farzana the shop's Grade-A pharmacist and given her a PIN; at
// the cashier's counter (the cashier may not read staff records) she is offered, a wrong PIN seats nobody,
// hers seats her as Grade A, and once the counter's audit row reaches the server its compliance summary names
// her on duty.
TEST(PosChromePharmacist, ACashiersCounterSeatsTheShopsGradeAPharmacistAgainstTheStandin) {
  QTemporaryDir standinDir;
  QTemporaryDir ownerDir;
  test::ApiStandin standin(test::ApiStandin::Options{standinDir.path()});
  ASSERT_TRUE(standin.isListening());
  const QString shop = QString::fromLatin1(test::ApiStandin::kPharmacy);
  auto ownerStore = std::make_shared<SecureStore>(ownerDir.path());
  ASSERT_TRUE(test::signInAtStandin(standin, ownerStore, shop,
                                    Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}})
                  .isOk());
  const auto owner = test::makeLoopbackApiClient(standin.origin(), ownerStore, systemTimerFactory(), shop);
  // The server picks the new PIN and gives it in its answer, so the test has to read it from there
  // and cannot assume a value.
  const ApiResult reset = test::awaitTask(owner->postJson(QStringLiteral("/api/users/usr_pharm_farzana/pin/reset")));
  ASSERT_TRUE(reset.isOk());
  const QString farzanaPin = QString::fromStdString(reset.value().value("pin", ""));
  const Json promote{{"local_id", "promote-farzana"},
                     {"kind", "user.update"},
                     {"payload", {{"user_id", "usr_pharm_farzana"}, {"fields", {{"pharmacist_grade", "A"}}}}}};
  // An accepted push shows that the call went through; that the promotion took effect is seen
  // further down, when the session comes out as Grade A.
  ASSERT_TRUE(test::awaitTask(owner->postJson(QStringLiteral("/api/sync/push"),
                                              Json{{"device_id", "dev_owner"}, {"records", Json::array({promote})}}))
                  .isOk());

  // The counter's own screen runs on the rig's shop; its staff calls go to the stand-in as the cashier.
  QTemporaryDir cashierDir;
  auto cashierStore = std::make_shared<SecureStore>(cashierDir.path());
  const ApiResult login =
      test::signInAtStandin(standin, cashierStore, shop, Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}});
  ASSERT_TRUE(login.isOk());
  const auto counter = test::makeLoopbackApiClient(standin.origin(), cashierStore, systemTimerFactory(), shop);
  ChromeRig rig(BusinessVertical::virarozi, {},
                {overrideWith(usersClientProvider, [counter](Ref &) { return std::make_shared<UsersClient>(counter); })});
  rig.signInAs(QStringLiteral("cashier"), std::nullopt, QStringLiteral("Sumon Mia"),
               QString::fromStdString(login.value()["user"].value("id", "")));
  const ApiResult refused = test::awaitTask(counter->getJson(QStringLiteral("/api/users/usr_pharm_farzana")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("forbidden"))) << "a cashier may not read the staff record itself";

  rig.openScreen();
  openDialog(rig);
  rig.clickWidget(button(rig, "pharmacist-signin-other"));
  ASSERT_TRUE(rig.settleUntil([&] { return visible<QComboBox>(rig, "other-pharmacist-picker") != nullptr; }));
  auto *picker = visible<QComboBox>(rig, "other-pharmacist-picker");
  ASSERT_EQ(picker->count(), 1) << "only the member who holds the pharmacist role";
  EXPECT_EQ(picker->itemText(0), QStringLiteral("Farzana Akter · Pharmacist"));

  // The PIN is not known in advance, so the wrong one is chosen to differ from it: "0000" for a
  // PIN such as "4821", and "1111" if the PIN happens to be "0000".
  const QString wrong = farzanaPin == QStringLiteral("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
  pickAndType(rig, 0, wrong);
  rig.clickWidget(button(rig, "other-pharmacist-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] {
    return visibleText(rig, "pharmacist-signin-status") == QStringLiteral("The PIN was not accepted for Farzana Akter. Nobody was put on duty.");
  })) << visibleText(rig, "pharmacist-signin-status").toStdString();
  EXPECT_FALSE(rig.container->read(pharmacistSessionProvider));

  // The refusal closed the PIN dialog but not the sign-in dialog, so a second attempt starts from
  // the same button, with the list loaded again.
  rig.clickWidget(button(rig, "pharmacist-signin-other"));
  pickAndType(rig, 0, farzanaPin);
  rig.clickWidget(button(rig, "other-pharmacist-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(pharmacistSessionProvider).has_value(); }))
      << visibleText(rig, "pharmacist-signin-status").toStdString();
  const PharmacistSession session = *rig.container->read(pharmacistSessionProvider);
  EXPECT_EQ(session.grade, LicenseGrade::a);
  EXPECT_EQ(session.userId, QStringLiteral("usr_pharm_farzana"));
  EXPECT_EQ(session.displayName, QStringLiteral("Farzana Akter"));
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-grade"), QStringLiteral("A"));

  // The counter's audit row, as the outbox pushes it.
  const QList<AuditRow> rows = auditRows(rig);
  ASSERT_EQ(rows.size(), 1);
  const Json seat{{"local_id", "seat-farzana"}, {"kind", "audit_log"}, {"payload", rows[0].payload}};
  ASSERT_TRUE(test::awaitTask(counter->postJson(QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_counter"}, {"records", Json::array({seat})}}))
                  .isOk());
  // Read with the owner's client and after the push, since the summary learns of the sign-in from
  // that audit row.
  const ApiResult summary = test::awaitTask(owner->getJson(QStringLiteral("/api/compliance/summary")));
  ASSERT_TRUE(summary.isOk());
  // If the field is missing, the default null fails the comparison with a readable message.
  EXPECT_EQ(summary.value().value("pharmacist_on_duty", Json()), Json("Farzana Akter"));
}

}  // namespace tavro::pos_chrome_test
