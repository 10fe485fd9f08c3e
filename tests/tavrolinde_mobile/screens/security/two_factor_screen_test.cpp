// The two-factor page against the loopback API: its status, enrolment with the key and link shown as text,
// the first code and password, turning it off through the confirmation, and the errors of each step.
#include "tavrolinde_mobile/src/screens/security/two_factor_screen_p.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QMimeData>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;

// Drives a real TwoFactorScreen with simulated clicks and key presses while a loopback server
// supplies the answers, then checks the labels, the requests sent, the clipboard and the
// breadcrumbs. Where a test expects a status, its answer is queued before the page opens, because
// opening the page is what asks for it. The answer to each later step is likewise set up before
// the click that sends the request. The fixture's helpers look widgets up again on each call, so
// they keep working when the page swaps its contents between the inactive, enrolling and active
// states.
const char *const kSecret = "JBFHX9CSUMMI2IFV";
const char *const kLink = "otpauth://totp/Tavrolinde:owner%40shanti.test?secret=JBFHX9CSUMMI2IFV&issuer=Tavrolinde";

class TwoFactorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The page asks for its status only with an active workspace; the test that deactivates it
    // sees no request at all.
    activate("shanti");
    // Breadcrumbs are kept behind static functions, so the log is not tied to this fixture;
    // emptying it here lets failures() count from zero.
    Breadcrumbs::clear();
  }
  // Must run before open() or the retry click that asks for the status. A test that loads twice
  // needs an answer for each load.
  void statusIs(bool on) {
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"),
                   okData(parsed(on ? R"({"user": {"id": "u1"}, "two_factor_enabled": true})" : R"({"user": {"id": "u1"}, "two_factor_enabled": false})")));
  }
  // The answer is built from the same constants the tests compare with, so the shown and copied
  // texts must match them exactly.
  void initAnswers() {
    Json data = Json::object();
    data["secret"] = kSecret;
    data["otpauth_url"] = kLink;
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"), okData(data));
  }
  // `settleMs`: how long to wait for the status or its error (a test that expects neither passes its own).
  void open(bool bengali = false, int settleMs = test::waitDeadlineMs(), bool withRouter = false) {
    openWindow({720, 900}, bengali);
    screen = new TwoFactorScreen(*container, window.get(), withRouter ? router.get() : nullptr);
    screen->resize(720, 900);
    window->show();
    // Loading ends in either the badge or the error panel, so the wait stops at whichever comes
    // first. Its result is ignored: if neither comes, open() returns after settleMs and the test
    // has to check what it needs.
    test::processEventsUntil([&] { return badge() || find<QWidget>("two-factor-load-error"); }, settleMs);
    drainEvents();
  }
  QLabel *badge() const { return find<QLabel>("two-factor-status-badge"); }
  QLineEdit *code() const { return find<QLineEdit>("two-factor-code-field"); }
  QLineEdit *password() const { return find<QLineEdit>("two-factor-password-field"); }
  // A missing label and an empty one both give an empty string, so tests can compare with the
  // expected message without a null check.
  QString inlineError() const {
    QLabel *label = find<QLabel>("two-factor-inline-error");
    return label ? label->text() : QString();
  }
  // Labels without text are stepped over, so the first label that says something is the notice.
  // With no notice showing the result is empty.
  QString notice() const {
    QWidget *current = AppSnackBarMessenger::of(window.get()).currentNotice();
    if (!current) return QString();
    for (QLabel *label : current->findChildren<QLabel *>()) {
      if (!label->text().isEmpty()) return label->text();
    }
    return QString();
  }
  // Waits for the button of that name to be shown and enabled, then clicks it and lets the answer land.
  void click(const char *key) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
    // checks still run afterwards.
    ASSERT_TRUE(test::processEventsUntil([&] {
      QAbstractButton *b = shownButton(key);
      return b && b->isEnabled();
    })) << key;
    shownButton(key)->click();
    settle();
  }
  // Several buttons may carry the name, and hidden ones are passed over. isVisible() also needs
  // every ancestor shown, so this finds nothing until the window has been shown.
  QAbstractButton *shownButton(const char *key) const {
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>(QString::fromLatin1(key))) {
      if (button->isVisible()) return button;
    }
    return nullptr;
  }
  // Lets the request in flight answer.
  void settle() {
    // This waits for busy to end, not to begin: a page that has not started its request yet counts
    // as settled at once.
    test::processEventsUntil([&] { return !screen || !screen->isBusy(); });
    drainEvents();
  }
  // Confirms the disable dialog and waits for the page to take the answer.
  void confirmDisable() {
    // The count is taken before the click because earlier attempts stay in the request log. On a
    // second confirmation in one test the wait is for 2 > 1, so the first request cannot be
    // mistaken for the new one.
    const int before = requestsTo("POST", "/api/auth/2fa/disable").size();
    click("two-factor-disable-confirm");
    test::processEventsUntil([&] { return requestsTo("POST", "/api/auth/2fa/disable").size() > before; });
    settle();
  }
  // Needs a page opened with the status off, since only then is there an enable button to click.
  // It leaves the page showing the key, ready for typeCode().
  void enrol() {
    initAnswers();
    click("two-factor-enable-button");
    ASSERT_TRUE(find<QLabel>("two-factor-secret"));
  }
  void typeCode(const char *text) {
    // Key presses add to what the field holds, so it is emptied first. They also pass through the
    // field's input checks, which QLineEdit::setText() would not apply in the same way.
    code()->clear();
    QTest::keyClicks(code(), QString::fromLatin1(text));
  }
  // Keeps the entries that contain the marker, so breadcrumbs of other kinds do not disturb the
  // counts.
  QStringList failures() const { return Breadcrumbs::snapshot().filter(QStringLiteral("settings.fail")); }

  // Set by open(), or by the test that builds the page itself, and null before that, which
  // settle() reads as idle. It is a plain pointer that is not cleared by window.reset(), so the
  // looping tests reopen the page before using it again.
  TwoFactorScreen *screen = nullptr;
};

TEST_F(TwoFactorTest, SixDigitCodesOnly) {
  const struct {
    const char *text;
    bool ok;
  } cases[] = {{"123456", true}, {"000000", true}, {"12345", false}, {"1234567", false}, {"12345a", false}, {"", false}, {"১২৩৪৫৬", false}};
  // The last case is six Bengali digits: six characters but 18 bytes in UTF-8, hence fromUtf8.
  // They are Unicode digits, so a check based on QChar::isDigit() would wrongly accept them.
  for (const auto &c : cases) EXPECT_EQ(isSixDigitCode(QString::fromUtf8(c.text)), c.ok) << c.text;
}

TEST_F(TwoFactorTest, WithoutAWorkspaceThePlaceholdersStayAndNothingIsSent) {
  test::awaitTask(workspaces().deactivate());
  // Neither a badge nor an error is expected, so this wait runs its full 500 ms, which also gives
  // a stray request time to show up in the count below.
  open(false, 500);
  EXPECT_TRUE(find<QWidget>("two-factor-loading"));
  EXPECT_FALSE(badge());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(TwoFactorTest, AFailedLoadOffersRetryAndRetryLoadsTheStatus) {
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), errorCode(500, "boom", "Server exploded"));
  open();
  ASSERT_TRUE(find<QWidget>("two-factor-load-error"));
  bool titled = false;
  // The title is searched for among all labels of the error panel, so its position there does not
  // matter.
  for (QLabel *label : find<QWidget>("two-factor-load-error")->findChildren<QLabel *>()) {
    titled = titled || label->text() == QStringLiteral("Could not load 2FA status");
  }
  EXPECT_TRUE(titled);
  EXPECT_TRUE(failures().isEmpty()) << "a load failure leaves no breadcrumb";
  statusIs(true);
  find<QAbstractButton>("two-factor-retry")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return badge() != nullptr; }));
  EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
  // One failed load plus one retry makes two; a third would mean the page had also asked again by
  // itself.
  EXPECT_EQ(requestsTo("GET", "/api/auth/me").size(), 2);
}

TEST_F(TwoFactorTest, EnrolmentShowsTheKeyAndLinkAsCopyableText) {
  statusIs(false);
  open();
  EXPECT_EQ(badge()->text(), QStringLiteral("Inactive"));
  enrol();
  // The request carries an empty JSON object.
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/init").front().bodyJson(), Json::object());
  EXPECT_EQ(find<QLabel>("two-factor-secret")->text(), QString::fromLatin1(kSecret));
  EXPECT_EQ(find<QLabel>("two-factor-otpauth")->text(), QString::fromLatin1(kLink));
  EXPECT_FALSE(find<QWidget>("two-factor-enable-button"));
  click("two-factor-copy-secret");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(kSecret));
  // Marked as a secret for the platform: kept out of clipboard histories and managers.
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
  EXPECT_EQ(notice(), QStringLiteral("Key copied"));
  click("two-factor-copy-otpauth");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(kLink));
  // The second copy has to replace the first notice at once, since notice() reads only the current
  // one.
  EXPECT_EQ(notice(), QStringLiteral("Link copied"));
  // Cancel forgets the enrolment and brings the enable button back.
  typeCode("123");
  click("two-factor-cancel-enroll");
  EXPECT_FALSE(find<QLabel>("two-factor-secret"));
  EXPECT_TRUE(shownButton("two-factor-enable-button"));
}

TEST_F(TwoFactorTest, AnInitWithoutASecretIsAnInlineErrorAndABreadcrumb) {
  statusIs(false);
  open();
  // A successful answer with a link but no secret: the page must judge the content, not just the
  // status, and must not start an enrolment without a key.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"), okData(parsed(R"({"otpauth_url": "otpauth://x"})")));
  click("two-factor-enable-button");
  EXPECT_EQ(inlineError(), QStringLiteral("2FA init response was malformed"));
  EXPECT_TRUE(shownButton("two-factor-enable-button"));
  EXPECT_FALSE(find<QLabel>("two-factor-secret"));
  // An ASSERT, because front() on an empty list in the next line would be undefined.
  ASSERT_EQ(failures().size(), 1);
  EXPECT_TRUE(failures().front().contains(QStringLiteral("settings.fail two-factor-init"))) << failures().front().toStdString();
}

TEST_F(TwoFactorTest, TheCodeFieldTakesDigitsOnlyAndAShortCodeSendsNothing) {
  statusIs(false);
  open();
  enrol();
  // The two letters are dropped as they are typed and the digits around them stay, which leaves
  // 12345.
  typeCode("12a3b45");
  EXPECT_EQ(code()->text(), QStringLiteral("12345"));
  // Of these three keys only the 6 still fits; the 7 and the 8 are refused.
  QTest::keyClicks(code(), QStringLiteral("678"));
  EXPECT_EQ(code()->text(), QStringLiteral("123456")) << "at most six";
  typeCode("12345");
  // click() waits for an enabled button, so a short code must not disable it: the code is checked
  // on the click, and the message tells the user why nothing was sent.
  click("two-factor-verify-button");
  EXPECT_EQ(inlineError(), QStringLiteral("Enter the 6-digit code from your authenticator app."));
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/enable").size(), 0);
}

TEST_F(TwoFactorTest, ThePasswordIsSentAsTypedAndOnlyWhenGiven) {
  const struct {
    const char *typed;
    // No value means the password key must be absent from the body, which is not the same as an
    // empty string. The second case keeps its outer spaces, so trimming would fail it.
    std::optional<const char *> sent;
  } cases[] = {{"", std::nullopt}, {" pw ", " pw "}};
  for (const auto &c : cases) {
    statusIs(false);
    open();
    enrol();
    typeCode("123456");
    password()->setText(QString::fromLatin1(c.typed));
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), okData(Json::object()));
    click("two-factor-verify-button");
    // The request log runs on across the cases, so the newest request is the one that belongs to
    // this case.
    const Json body = requestsTo("POST", "/api/auth/2fa/enable").back().bodyJson();
    EXPECT_EQ(body["secret"], kSecret);
    EXPECT_EQ(body["code"], "123456");
    if (c.sent) {
      EXPECT_EQ(body["password"], *c.sent);
    } else {
      EXPECT_FALSE(body.contains("password"));
    }
    EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
    EXPECT_EQ(notice(), QStringLiteral("Two-factor authentication enabled."));
    EXPECT_TRUE(shownButton("two-factor-disable-button"));
    EXPECT_TRUE(code()->text().isEmpty());
    // Closes this case's window and page before the next turn opens new ones.
    window.reset();
  }
}

TEST_F(TwoFactorTest, AnEnableThatStallsPastTheReceiveTimeOutIsSentOnceAndSaysSo) {
  statusIs(false);
  open();
  enrol();
  typeCode("123456");
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), test::LoopbackHttpResponse::stalled());
  // The status and init requests are already counted, so waiting for one more means waiting for
  // the enable itself.
  const int before = server.requestCount();
  // Clicked directly because click() would go on to settle(), and the page stays busy until the
  // test moves the timers forward below.
  shownButton("two-factor-verify-button")->click();
  ASSERT_TRUE(server.waitForRequests(before + 1));
  ASSERT_TRUE(screen->isBusy());
  // Past the 8-second receive time-out: the server may have taken the enable, so it is not sent again.
  timers.advance(std::chrono::seconds(9));
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isBusy(); }));
  drainEvents();
  // Five more seconds on the test timers give a delayed resend the chance to fire. The check after
  // it expects its wait to fail, so a passing run spends the whole 20 ms there.
  timers.advance(std::chrono::seconds(5));
  EXPECT_FALSE(test::processEventsUntil([&] { return requestsTo("POST", "/api/auth/2fa/enable").size() > 1; }, 20)) << "the enable was sent again";
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/enable").size(), 1);
  EXPECT_EQ(inlineError(), QStringLiteral("Request timed out after 8s"));
  EXPECT_EQ(badge()->text(), QStringLiteral("Inactive")) << "the known status is not changed";
  EXPECT_TRUE(find<QLabel>("two-factor-secret")) << "the enrolment stays for another try";
  EXPECT_EQ(code()->text(), QStringLiteral("123456"));
  EXPECT_EQ(failures().size(), 1) << "an unexpected failure leaves its breadcrumb";
}

TEST_F(TwoFactorTest, EnableRefusalsKeepTheEnrolmentAndOnlyUnexpectedOnesLeaveABreadcrumb) {
  const struct {
    int status;
    const char *code;
    const char *message;
    const char *shown;
    // Whether this answer counts as unexpected. The three 400 codes are ordinary refusals with
    // wording of their own, two of them sharing one text, while the 500 shows the server's message
    // and leaves a breadcrumb.
    bool recorded;
  } cases[] = {
      {400, "reauth_required", "Password needed",
       "Confirm your account password above (or sign out and back in) to enable two-factor.", false},
      {400, "invalid_2fa", "Bad code", "That code did not match. Try the next one your app shows.", false},
      {400, "not_enrolled", "Nothing to enable", "That code did not match. Try the next one your app shows.", false},
      {500, "boom", "Server exploded", "Server exploded", true},
  };
  for (const auto &c : cases) {
    // SetUp() runs once for the whole test, so each case empties the log itself; otherwise a
    // breadcrumb from one case would count in the next.
    Breadcrumbs::clear();
    statusIs(false);
    open();
    enrol();
    typeCode("123456");
    password()->setText(QStringLiteral("secret-pass"));
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), errorCode(c.status, c.code, c.message));
    click("two-factor-verify-button");
    EXPECT_EQ(inlineError(), QString::fromLatin1(c.shown)) << c.code;
    EXPECT_EQ(find<QLabel>("two-factor-secret")->text(), QString::fromLatin1(kSecret)) << c.code;
    EXPECT_EQ(code()->text(), QStringLiteral("123456")) << c.code;
    EXPECT_EQ(password()->text(), QStringLiteral("secret-pass")) << c.code;
    EXPECT_EQ(badge()->text(), QStringLiteral("Inactive")) << c.code;
    EXPECT_EQ(failures().size(), c.recorded ? 1 : 0) << c.code;
    // The space after the name ends the match there, so a longer step name that merely begins the
    // same way does not pass.
    if (c.recorded) { EXPECT_TRUE(failures().front().contains(QStringLiteral("settings.fail two-factor-enable "))); }
    window.reset();
  }
}

TEST_F(TwoFactorTest, DisablingNeedsACodeAndTheConfirmation) {
  statusIs(true);
  open();
  typeCode("12345");
  click("two-factor-disable-button");
  EXPECT_EQ(inlineError(), QStringLiteral("Enter your current 6-digit code first."));
  EXPECT_FALSE(shownButton("two-factor-disable-confirm")) << "no dialog for a short code";
  typeCode("654321");
  click("two-factor-disable-button");
  // Cancelling must send nothing and keep both the status and the typed code, so the user can
  // simply try again.
  click("two-factor-disable-cancel");
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/disable").size(), 0);
  EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
  EXPECT_EQ(code()->text(), QStringLiteral("654321"));

  // Queued before the dialog opens, since confirmDisable() both sends the request and waits for
  // its answer.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/disable"), errorCode(400, "invalid_2fa", "Bad code"));
  click("two-factor-disable-button");
  confirmDisable();
  EXPECT_EQ(inlineError(), QStringLiteral("That code did not match. Try the next one your app shows."));
  EXPECT_EQ(code()->text(), QStringLiteral("654321"));
  EXPECT_TRUE(failures().isEmpty());

  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/disable"), okData(Json::object()));
  click("two-factor-disable-button");
  confirmDisable();
  const auto sent = requestsTo("POST", "/api/auth/2fa/disable");
  // The refused attempt and the accepted one; the short code and the cancelled dialog added
  // nothing.
  ASSERT_EQ(sent.size(), 2);
  // Comparing the whole body also proves that nothing besides the code is sent.
  EXPECT_EQ(sent.back().bodyJson(), parsed(R"({"code": "654321"})"));
  EXPECT_EQ(badge()->text(), QStringLiteral("Inactive"));
  EXPECT_EQ(notice(), QStringLiteral("Two-factor authentication disabled."));
  EXPECT_TRUE(shownButton("two-factor-enable-button"));
}

TEST_F(TwoFactorTest, ADisableFailureIsShownAndRecorded) {
  statusIs(true);
  open();
  typeCode("654321");
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/disable"), errorCode(500, "boom", "Server exploded"));
  click("two-factor-disable-button");
  confirmDisable();
  EXPECT_EQ(inlineError(), QStringLiteral("Server exploded"));
  EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
  ASSERT_EQ(failures().size(), 1);
  EXPECT_TRUE(failures().front().contains(QStringLiteral("settings.fail two-factor-disable ")));
}

TEST_F(TwoFactorTest, EnterWhileARequestRunsSendsNothingMore) {
  statusIs(false);
  open();
  enrol();
  typeCode("123456");
  // The delay holds the request in flight long enough for the checks and the repeated attempts
  // below.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), okData(Json::object()).withDelay(400));
  QTest::keyClick(code(), Qt::Key_Return);
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QWidget>("two-factor-verify-button-spinner") != nullptr; }));
  EXPECT_FALSE(code()->isEnabled());
  EXPECT_FALSE(find<QAbstractButton>("two-factor-cancel-enroll")->isEnabled());
  // A disabled field ignores key presses, so the Enter below cannot test the page's own guard;
  // this direct call does. It returns a task that nobody awaits, hence fireAndForget().
  fireAndForget(screen->confirmEnroll(), QStringLiteral("test"));
  QTest::keyClick(code(), Qt::Key_Return);
  settle();
  EXPECT_EQ(requestsTo("POST", "/api/auth/2fa/enable").size(), 1);
  EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
}

// Opened from Settings the page has the back arrow every settings page has, and it goes back there.
TEST_F(TwoFactorTest, OpenedFromSettingsTheBackArrowGoesBackThere) {
  statusIs(false);
  openWindow({720, 900});
  // The route stack is built before the page: go() sets the base and push() puts the two-factor
  // route above it, so there is exactly one step back, to the settings.
  router->go(QStringLiteral("/home/settings"));
  router->push(QStringLiteral("/home/settings/two-factor"));
  ASSERT_TRUE(router->canPop());
  screen = new TwoFactorScreen(*container, window.get(), router.get());
  screen->resize(720, 900);
  window->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return badge() != nullptr; }));
  QAbstractButton *back = shownButton("two-factor-back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->toolTip(), QStringLiteral("Back"));
  back->click();
  EXPECT_EQ(router->location(), QStringLiteral("/home/settings"));
}

// While a request runs, its button is disabled and the spinner turns inside it: beside the label where the
// button has an icon, in place of the label where it has none. Nothing turns outside the button.
TEST_F(TwoFactorTest, ABusyButtonHoldsItsSpinnerInside) {
  statusIs(false);
  open();
  // Doubles as a wait condition: null until both button and spinner exist, then it checks their
  // layout. Those checks are EXPECTs because an ASSERT cannot be used in a function that returns a
  // value.
  const auto spinnerInside = [&](const char *key) -> QWidget * {
    QAbstractButton *button = shownButton(key);
    // The spinner is named after its button, for example two-factor-enable-button-spinner.
    QWidget *spinner = find<QWidget>((std::string(key) + "-spinner").c_str());
    if (!button || !spinner) return nullptr;
    EXPECT_TRUE(button->isAncestorOf(spinner)) << key;
    // The spinner's corner is mapped into the button's coordinates first, so that nested parents
    // do not matter; contains() then needs the whole rectangle inside, not just a part of it.
    EXPECT_TRUE(button->rect().contains(QRect(spinner->mapTo(button, QPoint(0, 0)), spinner->size()))) << key;
    EXPECT_FALSE(button->isEnabled()) << key;
    return spinner;
  };
  auto gate = test::LoopbackHttpGate::create();
  Json data = Json::object();
  data["secret"] = kSecret;
  data["otpauth_url"] = kLink;
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"), okData(data).heldBy(gate));
  // Not click(), which would wait for an answer the gate holds back until release().
  shownButton("two-factor-enable-button")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return spinnerInside("two-factor-enable-button") != nullptr; }));
  QLabel *label = find<QLabel>("two-factor-enable-button-label");
  ASSERT_NE(label, nullptr) << "the label stays beside the spinner";
  EXPECT_EQ(label->text(), QStringLiteral("Enable two-factor"));
  EXPECT_TRUE(shownButton("two-factor-enable-button")->isAncestorOf(label));
  gate->release();
  settle();
  ASSERT_TRUE(find<QLabel>("two-factor-secret"));

  typeCode("123456");
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/enable"), okData(Json::object()).withDelay(400));
  shownButton("two-factor-verify-button")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return spinnerInside("two-factor-verify-button") != nullptr; }));
  EXPECT_EQ(find<QLabel>("two-factor-verify-button-label"), nullptr) << "the spinner stands in place of the label";
  // With the label gone, the accessible name is what still tells a screen reader which button this
  // is.
  EXPECT_EQ(shownButton("two-factor-verify-button")->accessibleName(), QStringLiteral("Verify and enable"));
  settle();
  EXPECT_EQ(badge()->text(), QStringLiteral("Active"));
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
