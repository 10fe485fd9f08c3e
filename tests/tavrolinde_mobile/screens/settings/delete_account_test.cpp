// The account deletion page driven as the owner would: the gate, the slug and password checks, the second
// question, the server's answers under the password field, the scheduled notice and the sign-out, over the
// loopback server.
#include "tavrolinde_mobile/src/screens/settings/delete_account_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tests/tavrolinde_mobile/screens/settings/data_privacy_fixture.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Drives the deletion form through object names: a test builds a rig, sets the server's answers,
// opens the page, then types and clicks as a person would. A lookup gives null for a widget that
// is not on show, so tests assert on it before using it. Answers have to be in place before the
// confirming click, because that click sends the request. What the page did is read back from its
// labels, from the requests the server recorded and from the signed-in user in the container.
// Where nothing should happen, a bounded wait is expected to run out.
constexpr const char *kSelfDelete = "/api/tenants/me/self-delete";

// Adds the form's steps to the shared privacy rig. Widgets are looked up again on each call rather
// than kept, since the page may have been closed or covered between two steps.
struct DeleteRig : DataPrivacyRig {
  explicit DeleteRig(SettingsSetup setup = {}) : DataPrivacyRig(std::move(setup)) {}

  // Hides the base's open(), hence the qualified call to it. The result is null when the route did
  // not lead to the deletion page.
  DeleteAccountScreen *open() {
    DataPrivacyRig::open("/home/settings/delete-account");
    return fixture.shown<DeleteAccountScreen>("delete-account-screen");
  }
  QLineEdit *field(const char *name) { return fixture.shown<QLineEdit>(name); }
  QPushButton *submit() { return fixture.shown<QPushButton>("delete-account-submit"); }
  // Types into both fields and stops there, so a test can look at the button before anything is
  // submitted.
  void fill(const QString &slug, const QString &password) {
    fixture.type("delete-account-slug", slug);
    fixture.type("delete-account-password", password);
  }
  // Fills the form, submits and confirms.
  void deleteWith(const QString &password) {
    // The slug is the one the page's hint asks for, so the slug check passes and the outcome
    // depends on the password and the server's answer.
    fill(QStringLiteral("shanti"), password);
    // This click opens the question; the POST leaves after the confirm click below.
    fixture.click("delete-account-submit");
    fixture.click("delete-account-confirm");
  }
  // Asks the container's user provider, not a widget, so it still answers after the page has been
  // closed.
  bool signedIn() { return fixture.container.read(currentUserProvider).has_value(); }
  // Tries to dismiss a dialog by pressing the barrier behind it. With no barrier it throws, so a
  // test that expects the dialog to close cannot pass because there was none to begin with.
  void clickOutside() {
    QWidget *barrier = fixture.shown(QStringLiteral("app-modal-barrier"));
    if (!barrier) throw std::runtime_error("no dialog shown");
    // The point is in the barrier's own coordinates, just inside its top left corner.
    QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // Gives the dialog time to close, or to stay, before the caller looks.
    SettingsFixture::settle(60);
  }
};

// The page opens for all four roles, but the others get a notice where the owner gets the form.
// The role is compared by exact case: "OWNER" is turned away just like "admin".
TEST(DeleteAccountPage, OnlyTheOwnerGetsTheForm) {
  for (const char *role : {"admin", "manager", "OWNER", "owner"}) {
    SettingsSetup setup;
    SettingsUser user;
    user.role = QString::fromLatin1(role);
    setup.user = user;
    DeleteRig rig(setup);
    ASSERT_NE(rig.open(), nullptr) << role;
    // Each check below compares two booleans, so it covers both sides: for "manager" this is
    // false, and then the notice has to be there and the submit button has to be absent.
    const bool owner = QLatin1String(role) == QLatin1String("owner");
    EXPECT_EQ(rig.fixture.shown("delete-account-owner-only") != nullptr, !owner) << role;
    EXPECT_EQ(rig.showsText(QStringLiteral("Owner only")), !owner) << role;
    EXPECT_EQ(rig.submit() != nullptr, owner) << role;
  }
}

TEST(DeleteAccountPage, TheButtonWaitsForTheExactSlugAndAPassword) {
  struct Case {
    const char *slug;
    const char *password;
    bool enabled;
  };
  // The slug is trimmed and then compared by case: "  shanti  " passes, "Shanti" and the shorter
  // "shant" do not. The password is not trimmed, so three spaces count as a password while an
  // empty one does not.
  const Case cases[] = {
      {"  shanti  ", "secret-1", true}, {"shanti", "   ", true},     {"Shanti", "secret-1", false},
      {"shanti", "", false},            {"shant", "secret-1", false}, {"", "secret-1", false},
  };
  for (const Case &c : cases) {
    DeleteRig rig;
    ASSERT_NE(rig.open(), nullptr);
    // Checked before typing as well, so an enabled button afterwards is the work of the two
    // fields.
    EXPECT_FALSE(rig.submit()->isEnabled());
    EXPECT_EQ(rig.text(QStringLiteral("delete-account-slug-hint")), QStringLiteral("Type exactly: shanti"));
    rig.fill(QString::fromLatin1(c.slug), QString::fromLatin1(c.password));
    EXPECT_EQ(rig.submit()->isEnabled(), c.enabled) << "'" << c.slug << "' '" << c.password << "'";
  }
}

TEST(DeleteAccountPage, WithoutAWorkspaceSlugThereIsNoHintAndNoWay) {
  SettingsSetup setup;
  // An empty optional stands for no active workspace. It goes into the setup because the rig hands
  // its overrides to the fixture when it is built.
  setup.extra.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()));
  DeleteRig rig(setup);
  ASSERT_NE(rig.open(), nullptr);
  EXPECT_EQ(rig.fixture.shown("delete-account-slug-hint"), nullptr);
  // An empty field equals an empty slug, so a plain comparison would let this through. The button
  // has to stay disabled although a password is given.
  rig.fill(QString(), QStringLiteral("secret-1"));
  EXPECT_FALSE(rig.submit()->isEnabled());
}

TEST(DeleteAccountPage, TheEyeShowsAndHidesThePassword) {
  DeleteRig rig;
  ASSERT_NE(rig.open(), nullptr);
  auto *eye = rig.fixture.shown<QToolButton>("delete-account-password-toggle");
  ASSERT_NE(eye, nullptr);
  // The tooltip names what the next press will do, not the present state: "Show" while the
  // password is masked, "Hide" while it is readable.
  EXPECT_EQ(eye->toolTip(), QStringLiteral("Show"));
  EXPECT_EQ(rig.field("delete-account-password")->echoMode(), QLineEdit::Password);
  rig.fixture.click("delete-account-password-toggle");
  EXPECT_EQ(eye->toolTip(), QStringLiteral("Hide"));
  EXPECT_EQ(rig.field("delete-account-password")->echoMode(), QLineEdit::Normal);
}

// Goes through the question three times: dismissed by the barrier, cancelled, then confirmed. Just
// the last may send, and the spaces around and inside the password have to arrive untouched,
// unlike those around the slug.
TEST(DeleteAccountPage, ThePasswordIsSentAsTypedAndOnlyAfterTheSecondYes) {
  DeleteRig rig;
  rig.fixture.server.route(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete), okData(Json{{"scheduled", true}}));
  ASSERT_NE(rig.open(), nullptr);
  rig.fill(QStringLiteral("shanti"), QStringLiteral("  pass word  "));
  rig.fixture.click("delete-account-submit");
  EXPECT_TRUE(rig.showsText(QStringLiteral("Absolutely sure?")));
  rig.clickOutside();
  EXPECT_FALSE(rig.showsText(QStringLiteral("Absolutely sure?")));
  rig.fixture.click("delete-account-submit");
  rig.fixture.click("settings-confirm-cancel");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return !rig.showsText(QStringLiteral("Absolutely sure?")); }));
  // This wait should run out. It gives a request sent by mistake the time to reach the server,
  // which an immediate look at the list could miss.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return !rig.fixture.requestsTo("POST", kSelfDelete).isEmpty(); }, 60)) << "cancel deleted";
  EXPECT_TRUE(rig.fixture.requestsTo("POST", kSelfDelete).isEmpty());
  rig.fixture.click("delete-account-submit");
  rig.fixture.click("delete-account-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-scheduled") != nullptr; }));
  const QList<test::LoopbackHttpRequest> sent = rig.fixture.requestsTo("POST", kSelfDelete);
  // Stops the test on any other count, so first() below has an element to return.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent.first().bodyJson(), (Json{{"password", "  pass word  "}}));
  EXPECT_EQ(sent.first().header("Authorization"), QByteArray("Bearer jwt-data-privacy"));
}

TEST(DeleteAccountPage, RefusalsShowUnderThePasswordAndKeepTheFields) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    QString text;
  };
  // The text follows the error code and not the status alone: 422 gives "Password is incorrect."
  // for invalid_password and the general text for a code the page does not know. A 500 with an
  // HTML body has no code and reads as an unreachable service, while a dropped or stalled
  // connection gets the general text.
  const Case cases[] = {
      {"wrong password", errorCode(422, "invalid_password"), QStringLiteral("Password is incorrect.")},
      {"archived", errorCode(409, "already_archived"), QStringLiteral("This account is already scheduled for deletion.")},
      {"rate limited", errorCode(429, "rate_limited"), QStringLiteral("Too many failed attempts — try again in a few minutes.")},
      {"server", LoopbackHttpResponse::text(500, "<html/>", "text/html"), QStringLiteral("The deletion service is unreachable — try again later.")},
      {"other code", errorCode(422, "weird_code"), QStringLiteral("That didn't work — check your connection and try again.")},
      {"dropped", LoopbackHttpResponse::connectionReset(), QStringLiteral("That didn't work — check your connection and try again.")},
      {"time-out", LoopbackHttpResponse::stalled(), QStringLiteral("That didn't work — check your connection and try again.")},
  };
  for (const Case &c : cases) {
    DeleteRig rig;
    // Queued for one request; a fresh rig per case keeps one refusal from leaking into the next.
    rig.fixture.server.enqueue(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete), c.response);
    ASSERT_NE(rig.open(), nullptr) << c.name;
    rig.deleteWith(QStringLiteral("secret-1"));
    ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-password-error") != nullptr; })) << c.name;
    EXPECT_EQ(rig.text(QStringLiteral("delete-account-password-error")), c.text) << c.name;
    // Both fields keep their content and the button comes back, so the owner can correct the
    // password and ask again without filling in the form anew.
    EXPECT_EQ(rig.field("delete-account-slug")->text(), QStringLiteral("shanti")) << c.name;
    EXPECT_EQ(rig.field("delete-account-password")->text(), QStringLiteral("secret-1")) << c.name;
    EXPECT_TRUE(rig.submit()->isEnabled()) << c.name;
    rig.fixture.type("delete-account-password", QStringLiteral("2"));
    EXPECT_EQ(rig.text(QStringLiteral("delete-account-password-error")), c.text) << c.name;  // typing keeps it
    // Never sent twice, the dropped connection included: the request may have arrived.
    EXPECT_EQ(rig.fixture.requestsTo("POST", kSelfDelete).size(), 1) << c.name;
    EXPECT_TRUE(rig.signedIn()) << c.name;
  }
}

// Asked again after a lost answer, the deletion goes under the first key (the server answers from its
// record); a refusal was an answer, so asking after it is a new key.
TEST(DeleteAccountPage, AskingAgainAfterALostAnswerKeepsTheKey) {
  DeleteRig rig;
  // Queued answers are used up before the route below: the first request gets the 422, the second
  // the reset, and the third falls through to the success.
  rig.fixture.server.enqueue(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete),
                             QList<LoopbackHttpResponse>{errorCode(422, "invalid_password"), LoopbackHttpResponse::connectionReset()});
  rig.fixture.server.route(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete), okData(Json{{"scheduled", true}}));
  ASSERT_NE(rig.open(), nullptr);
  rig.deleteWith(QStringLiteral("secret-0"));
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.text(QStringLiteral("delete-account-password-error")) == QStringLiteral("Password is incorrect."); }));
  rig.fixture.click("delete-account-submit");
  rig.fixture.click("delete-account-confirm");
  // The error label alone could still be the first refusal's, so the wait also asks for a second
  // request and for a button that can be pressed again.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.requestsTo("POST", kSelfDelete).size() == 2 &&
                                                   rig.fixture.shown("delete-account-password-error") != nullptr && rig.submit()->isEnabled(); }));
  rig.fixture.click("delete-account-submit");
  rig.fixture.click("delete-account-confirm");
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-scheduled") != nullptr; }));
  const QList<test::LoopbackHttpRequest> sent = rig.fixture.requestsTo("POST", kSelfDelete);
  ASSERT_EQ(sent.size(), 3);
  // With keys A, B, B: the refusal of the first request ends A, the lost answer to the second
  // leaves B open, and the third request repeats B.
  EXPECT_NE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_EQ(sent[2].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST(DeleteAccountPage, SuccessTellsWhatHappensNextThenSignsOut) {
  DeleteRig rig;
  rig.fixture.server.route(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete), okData(Json{{"scheduled", true}}));
  ASSERT_NE(rig.open(), nullptr);
  const QString privacy = rig.fixture.container.read(privacyEmailProvider);
  // With an empty address the text check below would be satisfied by "contact support ()".
  ASSERT_FALSE(privacy.isEmpty());
  rig.deleteWith(QStringLiteral("secret-1"));
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-scheduled") != nullptr; }));
  EXPECT_TRUE(rig.showsText(QStringLiteral("Deletion scheduled")));
  EXPECT_TRUE(rig.text(QStringLiteral("delete-account-scheduled-text")).contains(QStringLiteral("contact support (") + privacy + QLatin1Char(')')));
  // A press outside closes the question but not this notice. The owner stays signed in until the
  // notice is acknowledged with its button.
  rig.clickOutside();
  EXPECT_NE(rig.fixture.shown("delete-account-scheduled"), nullptr);
  EXPECT_TRUE(rig.signedIn());
  rig.fixture.click("delete-account-scheduled-ok");
  EXPECT_TRUE(rig.fixture.settleUntil([&] { return !rig.signedIn(); }));
}

TEST(DeleteAccountPage, LeavingDuringTheRequestDropsItsOutcome) {
  DeleteRig rig;
  auto gate = LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(Json{{"scheduled", true}});
  // The gate holds the answer back until release(), which keeps the request open for as long as
  // the test needs.
  held.gate = gate;
  rig.fixture.server.enqueue(QStringLiteral("POST"), QString::fromLatin1(kSelfDelete), held);
  ASSERT_NE(rig.open(), nullptr);
  rig.deleteWith(QStringLiteral("secret-1"));
  // The page may be left once the server has the request; earlier, the test would not be leaving
  // in the middle of one.
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.requestsTo("POST", kSelfDelete).size() == 1; }));
  EXPECT_FALSE(rig.submit()->isEnabled());
  EXPECT_NE(rig.fixture.shown("delete-account-spinner"), nullptr);
  rig.fixture.router().pop();
  // Runs the deletions posted through deleteLater() now, so a page disposed of that way is gone
  // before the answer is released.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SettingsFixture::settle(60);
  gate->release();
  // Expected to run out: the late success may neither raise the notice nor sign the owner out,
  // although the server did accept the deletion.
  EXPECT_FALSE(rig.fixture.settleUntil([&] { return rig.fixture.shown("delete-account-scheduled") != nullptr || !rig.signedIn(); }, 300)) << "the closed page went on";
  EXPECT_EQ(rig.fixture.shown("delete-account-scheduled"), nullptr);
  EXPECT_TRUE(rig.signedIn());
}

TEST(DeleteAccountPage, ExportFirstOpensTheExportAndBackKeepsTheFields) {
  DeleteRig rig;
  // An empty manifest is enough for the export page to load.
  rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/exports/data/manifest"), okData(Json{{"entities", Json::array()}}));
  ASSERT_NE(rig.open(), nullptr);
  rig.fill(QStringLiteral("shanti"), QStringLiteral("secret-1"));
  rig.fixture.click("delete-account-export-first");
  EXPECT_TRUE(rig.fixture.settleUntil([&] {
    return rig.fixture.router().location() == QStringLiteral("/home/settings/data-export") && rig.fixture.shown("data-export-screen") != nullptr;
  }));
  // Repeats the two halves of the wait one by one, so a failure tells whether the route or the
  // screen was wrong.
  EXPECT_EQ(rig.fixture.router().location(), QStringLiteral("/home/settings/data-export"));
  EXPECT_NE(rig.fixture.shown("data-export-screen"), nullptr);
  // The export page was opened on top of the form, so going back has to show the typed values
  // again, with the button still enabled.
  rig.fixture.router().pop();
  ASSERT_TRUE(rig.fixture.settleUntil([&] { return rig.field("delete-account-slug") != nullptr; }));
  ASSERT_NE(rig.field("delete-account-slug"), nullptr);
  EXPECT_EQ(rig.field("delete-account-slug")->text(), QStringLiteral("shanti"));
  EXPECT_EQ(rig.field("delete-account-password")->text(), QStringLiteral("secret-1"));
  EXPECT_TRUE(rig.submit()->isEnabled());
}

}  // namespace
}  // namespace tavro::settings_test
