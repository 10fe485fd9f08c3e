// The pharmacist on duty, from the app bar's chip: the signed-in user's own sign-in by their grade, sign-out,
// and another pharmacist by PIN, who goes on duty with the grade of their own user record. Every sign-in and
// sign-out is read back from the outbox's audit rows; the managers and the user record come from the
// loopback server.
#include "tests/tavrolinde_mobile/screens/pos_chrome_test_support.h"
#include "tests/support/find_named.h"

#include "tavrolinde_mobile/src/screens/pos/pharmacist_sign_in_dialog.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::pos_chrome_test {

namespace {

struct AuditRow {
  Json payload;
  Json diff;
};

QList<AuditRow> auditRows(ChromeRig &rig) {
  QList<AuditRow> rows;
  for (const SqlRow &row : rig.db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'audit_log' ORDER BY id"))) {
    AuditRow audit;
    audit.payload = Json::parse(row[0].asText().toStdString());
    audit.diff = Json::parse(audit.payload.value("diff_json", std::string("{}")));
    rows.append(audit);
  }
  return rows;
}

void serveManagers(ChromeRig &rig, const std::vector<std::pair<const char *, const char *>> &managers) {
  Json list = Json::array();
  for (const auto &[id, name] : managers) list.push_back(Json{{"id", id}, {"name", name}, {"role", "pharmacist"}});
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"managers", list}}}}));
}

void serveUser(ChromeRig &rig, const char *id, std::optional<const char *> grade) {
  Json user = Json{{"id", id}, {"email", std::string(id) + "@example.com"}, {"name", "Record name"}, {"role", "pharmacist"}};
  if (grade) user["pharmacist_grade"] = *grade;
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/") + QString::fromLatin1(id),
                          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"user", user}}}}));
}

// The sign-in dialog from the app bar's chip.
void openDialog(ChromeRig &rig) {
  rig.clickWidget(rig.find(QStringLiteral("pos-pharmacist-chip")));
  ASSERT_TRUE(rig.shown("pharmacist-signin-dialog"));
}

// A button of the dialog on screen now (closed dialogs linger hidden until deleted).
QPushButton *button(ChromeRig &rig, const char *name) {
  for (QPushButton *found : rig.window()->findChildren<QPushButton *>(QString::fromLatin1(name))) {
    if (found->isVisible()) return found;
  }
  return nullptr;
}

template <class W>
W *visible(ChromeRig &rig, const char *name) {
  for (W *found : test::findAllNamed<W>(rig.window(), QString::fromLatin1(name))) {
    if (found->isVisible()) return found;
  }
  return nullptr;
}

QString visibleText(ChromeRig &rig, const char *name) {
  QLabel *label = visible<QLabel>(rig, name);
  return label ? label->text() : QString();
}

}  // namespace

TEST(PosChromePharmacist, OwnSignInTakesTheGradeInAnyCaseAndIsAudited) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("pharmacist"), QStringLiteral("b"));
  rig.openScreen();
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-text"), QStringLiteral("Sign in"));
  openDialog(rig);
  EXPECT_EQ(visibleText(rig, "pharmacist-grade-chip"), QStringLiteral("Grade B pharmacist"));
  EXPECT_EQ(button(rig, "pharmacist-signout"), nullptr);
  rig.clickWidget(button(rig, "pharmacist-signin-confirm"));
  EXPECT_FALSE(rig.shown("pharmacist-signin-dialog"));
  const std::optional<PharmacistSession> session = rig.container->read(pharmacistSessionProvider);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->grade, LicenseGrade::b);
  EXPECT_EQ(rig.labelText("pos-pharmacist-chip-grade"), QStringLiteral("B"));
  EXPECT_EQ(rig.find<PosElidedLabel>(QStringLiteral("pos-pharmacist-chip-text"))->fullText(), QStringLiteral("Rahima Akter"));

  openDialog(rig);
  EXPECT_EQ(visibleText(rig, "pharmacist-on-duty-text"), QStringLiteral("On duty. NCD A/B dispense requires a Grade-A pharmacist."));
  const QList<AuditRow> rows = auditRows(rig);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].payload["action"], "pharmacist.signed_in");
  EXPECT_EQ(rows[0].payload["target_table"], "users");
  EXPECT_EQ(rows[0].payload["target_id"], "u1");
  EXPECT_EQ(rows[0].diff, (Json{{"grade", "B"}, {"name", "Rahima Akter"}}));
}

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
    EXPECT_EQ(button(rig, "pharmacist-signin-confirm"), nullptr);
    EXPECT_EQ(button(rig, "pharmacist-signout"), nullptr);
  }
}

TEST(PosChromePharmacist, SignOutAuditsThePharmacistShownWhenTheDialogOpened) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("owner"));
  rig.openScreen();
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
  rig.container->set(rigWorkspaceProvider, std::nullopt);
  rig.settle();
  ASSERT_TRUE(rig.container->read(posStateProvider)->setPharmacist(QStringLiteral("Dr. Nasrin"), QStringLiteral("A"),
                                                                   QStringLiteral("pharmacist"), QStringLiteral("u9")));
  openDialog(rig);
  rig.clickWidget(button(rig, "pharmacist-signout"));
  EXPECT_FALSE(rig.container->read(pharmacistSessionProvider)) << "sign-out works all the same";
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), 0);
}

TEST(PosChromePharmacist, ThePinDialogSignsInOnlyAListedManagerWithAWellFormedPin) {
  ChromeRig rig;
  rig.signInAs(QStringLiteral("cashier"));
  serveManagers(rig, {{"m1", "Abdul Karim"}, {"m2", "Farzana Haque"}});
  rig.openScreen();
  openDialog(rig);
  rig.clickWidget(button(rig, "pharmacist-signin-other"));
  ASSERT_TRUE(rig.settleUntil([&] { return visible<QComboBox>(rig, "other-pharmacist-picker") &&
                                           visible<QComboBox>(rig, "other-pharmacist-picker")->count() == 2; }));
  auto *picker = visible<QComboBox>(rig, "other-pharmacist-picker");
  EXPECT_EQ(picker->itemText(1), QStringLiteral("Farzana Haque · Pharmacist"));
  auto *pin = visible<QLineEdit>(rig, "other-pharmacist-pin");
  QPushButton *confirm = button(rig, "other-pharmacist-confirm");
  for (const char *typed : {"123", "12a", "1234567"}) {
    pin->clear();
    QTest::keyClicks(pin, QString::fromLatin1(typed));
    EXPECT_EQ(confirm->isEnabled(), pin->text().size() >= 4) << typed << " -> " << pin->text().toStdString();
  }
  EXPECT_EQ(pin->text(), QStringLiteral("123456")) << "digits only, six at most";

  // The picked manager leaves the list: the first one becomes the choice.
  picker->setCurrentIndex(1);
  emit picker->activated(1);
  serveManagers(rig, {{"m3", "Shirin Akter"}, {"m1", "Abdul Karim"}});
  fireAndForget(rig.container->notifier(overrideManagersProvider).refresh(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return picker->count() == 2 && picker->itemData(0).toString() == QStringLiteral("m3"); }));
  EXPECT_EQ(picker->currentData().toString(), QStringLiteral("m3"));
  EXPECT_EQ(picker->property("listKey").toString(), QStringLiteral("other-pharma-list:m3,m1"));

  // No manager at all keeps "Sign in" off.
  serveManagers(rig, {});
  fireAndForget(rig.container->notifier(overrideManagersProvider).refresh(), QStringLiteral("test"));
  ASSERT_TRUE(rig.settleUntil([&] { return visible<QLabel>(rig, "other-pharmacist-empty") != nullptr; }));
  EXPECT_FALSE(confirm->isEnabled());
  EXPECT_EQ(visible<QLineEdit>(rig, "other-pharmacist-pin"), nullptr) << "no PIN is asked with nobody to sign in";
  // A pharmacist listed again brings the PIN back.
  serveManagers(rig, {{"m3", "Shirin Akter"}});
  fireAndForget(rig.container->notifier(overrideManagersProvider).refresh(), QStringLiteral("test"));
  EXPECT_TRUE(rig.settleUntil([&] { return visible<QLineEdit>(rig, "other-pharmacist-pin") != nullptr; }));
}

TEST(PosChromePharmacist, APinSignInTakesTheGradeOfTheUserRecord) {
  struct Case {
    const char *what;
    int status;  // of the user record
    std::optional<const char *> grade;
    bool onDuty;
    const char *status_text;
  } cases[] = {
      {"grade B", 200, "B", true, ""},
      {"no grade", 200, std::nullopt, false, "Farzana Haque has no pharmacist grade on their user record, so nobody was put on duty."},
      {"refused", 500, "A", false,
       "Could not read the user record of Farzana Haque to check their pharmacist grade, so nobody was put on duty. Connect and try again."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ChromeRig rig;
    rig.signInAs(QStringLiteral("cashier"));
    serveManagers(rig, {{"m1", "Abdul Karim"}, {"m2", "Farzana Haque"}});
    if (c.status == 200) {
      serveUser(rig, "m2", c.grade);
    } else {
      rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/users/m2"), test::LoopbackHttpResponse::json(c.status, "{}"));
    }
    rig.openScreen();
    openDialog(rig);
    rig.clickWidget(button(rig, "pharmacist-signin-other"));
    ASSERT_TRUE(rig.settleUntil([&] { return visible<QComboBox>(rig, "other-pharmacist-picker") &&
                                             visible<QComboBox>(rig, "other-pharmacist-picker")->count() == 2; }));
    auto *picker = visible<QComboBox>(rig, "other-pharmacist-picker");
    picker->setCurrentIndex(1);
    emit picker->activated(1);
    QTest::keyClicks(visible<QLineEdit>(rig, "other-pharmacist-pin"), QStringLiteral("4321"));
    rig.clickWidget(button(rig, "other-pharmacist-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] {
      return rig.container->read(pharmacistSessionProvider).has_value() ||
             visibleText(rig, "pharmacist-signin-status") == QString::fromUtf8(c.status_text);
    })) << visibleText(rig, "pharmacist-signin-status").toStdString();
    rig.settle();
    const std::optional<PharmacistSession> session = rig.container->read(pharmacistSessionProvider);
    EXPECT_EQ(session.has_value(), c.onDuty);
    const QList<AuditRow> rows = auditRows(rig);
    if (!c.onDuty) {
      EXPECT_TRUE(rig.shown("pharmacist-signin-dialog"));
      EXPECT_TRUE(rows.isEmpty());
      continue;
    }
    EXPECT_EQ(session->grade, LicenseGrade::b) << "the record's grade, not Grade A";
    EXPECT_EQ(session->userId, QStringLiteral("m2"));
    EXPECT_EQ(session->displayName, QStringLiteral("Farzana Haque"));
    EXPECT_FALSE(rig.shown("pharmacist-signin-dialog"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].payload["target_id"], "m2");
    EXPECT_EQ(rows[0].diff, (Json{{"grade", "B"},
                                  {"name", "Farzana Haque"},
                                  {"manager_user_id", "m2"},
                                  {"manager_pin_hash", sha256Hex(QStringLiteral("m2:4321")).toStdString()}}));
    const QString stored = rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'audit_log'"))->at(0).asText();
    EXPECT_FALSE(stored.contains(QStringLiteral("4321"))) << "the PIN itself is never stored";
  }
}

}  // namespace tavro::pos_chrome_test
