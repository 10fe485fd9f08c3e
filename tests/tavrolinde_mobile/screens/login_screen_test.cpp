// The sign-in screen driven as a user would, against the loopback API: what is sent, shown and stored.
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form_p.h"
#include "tavrolinde_mobile/src/screens/login/login_screen_p.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Works the sign-in screen through its fields and buttons and compares the requests, the texts
// shown and the values stored. A test queues the server's answers, opens the screen, types and
// submits, then waits until the expected number of requests has arrived and the screen is idle
// again. Countdowns and time limits run on timers stepped by hand, so no test waits for them in
// real time. The human-check tests also play the browser that answers the program's local server.
// The session built here is the successful answer for both password and outside-account sign-in.
Json sessionEnvelope() {
  return parsed(R"({"token": "jwt-new", "refresh_token": "refresh-new", "user": {"id": "usr_1", "email": "rahima@shop.example",
                  "name": "Rahima", "role": "owner"}, "virarozi": {"slug": "shanti", "name": "Shanti Pharmacy"}})");
}

// Puts the body together from pieces. The first leaves the outer object open, the optional second
// adds "details" beside "error", and the last brace closes the whole. The wait goes in as a bare
// JSON number, so "30" gives {"retry_after_seconds": 30}; null leaves the details out.
LoopbackHttpResponse rateLimited(const char *retry) {
  QByteArray body = R"({"ok": false, "error": {"code": "rate_limited", "message": "Slow down"})";
  if (retry) body += QByteArray(R"(, "details": {"retry_after_seconds": )") + retry + "}";
  return LoopbackHttpResponse::json(429, body + "}");
}

class LoginScreenTest : public ScreenTest {
 protected:
  // The screen belongs to the window, so the field is valid only until window.reset(). Without a
  // slug the screen opens as the plain sign-in page.
  LoginScreen *open(std::optional<QString> slug = std::nullopt, QSize size = {1200, 820}) {
    openWindow(size);
    screen = new LoginScreen(*container, *router, std::move(slug), window.get());
    screen->resize(size);
    window->show();
    drainEvents();
    return screen;
  }
  // These fields are looked up on each call and not kept, since a test may replace the window and
  // its widgets.
  QLineEdit *email() const { return find<QLineEdit>("login-email-field"); }
  QLineEdit *password() const { return find<QLineEdit>("login-password-field"); }
  QLineEdit *code() const { return find<QLineEdit>("login-totp-field"); }
  QAbstractButton *signIn() const { return find<QAbstractButton>("login-submit"); }
  QLabel *banner() const { return find<QLabel>("login-rate-limit-banner"); }
  // Several labels can carry this name, so one visible label is enough. isVisibleTo asks about
  // visibility within the window and does not depend on the window itself being on screen.
  bool bannerShown() const {
    for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("login-rate-limit-banner"))) {
      if (label->isVisibleTo(window.get())) return true;
    }
    return false;
  }
  // Returns the text of the first visible banner, or an empty string when none shows, so a
  // comparison with a real text fails then.
  QString bannerText() const {
    for (QLabel *label : window->findChildren<QLabel *>(QStringLiteral("login-rate-limit-banner"))) {
      if (label->isVisibleTo(window.get())) return label->text();
    }
    return QString();
  }
  // Replaces what both fields hold. The change of the address is seen by the screen and clears an
  // address error, which the validation test relies on.
  void type(const char *emailText, const char *passwordText) {
    email()->setText(QString::fromUtf8(emailText));
    password()->setText(QString::fromUtf8(passwordText));
  }
  int logins() const { return requestsTo("POST", "/api/auth/login").size(); }
  // The count alone would be too early, as a request arrives before its answer is handled, so the
  // screen must be idle too. The number n is the total since the test began, not the number of new
  // requests.
  bool waitLogins(int n) { return test::processEventsUntil([&] { return logins() >= n && !screen->isBusy(); }); }
  void second() { timers.advance(std::chrono::seconds(1)); }

  LoginScreen *screen = nullptr;
};

// Side by side from 1000 wide: the hero's chips only from 1180, and at every width both columns hold what
// they show (nothing reaching past the hero's edge or the card's column), the card's own box as wide as the
// column gives, up to 460, its shadow in the gap and the margin.
TEST_F(LoginScreenTest, TheTwoColumnsHoldTheirContentAtEveryWideWidth) {
  // The pair 1179 and 1180 pins the exact width at which the chips appear. minCard is the least
  // width of the card's box without its shadow.
  const struct {
    int width;
    bool chips;
    int minCard;
  } widths[] = {{1000, false, 330}, {1100, false, 375}, {1179, false, 410}, {1180, true, 410}, {1440, true, 460}};
  for (const auto &w : widths) {
    open(std::nullopt, {w.width, 820});
    const QList<QWidget *> chips = window->findChildren<QWidget *>(QStringLiteral("hero-chip"));
    // All four chips exist at every width; only their visibility changes.
    ASSERT_EQ(chips.size(), 4);
    for (QWidget *chip : chips) EXPECT_EQ(chip->isVisibleTo(window.get()), w.chips) << w.width;
    auto *hero = find<QWidget>("login-hero-content");
    ASSERT_NE(hero, nullptr);
    // A minimum wider than the parent means that the layout cannot fit and something is cut at the
    // edge.
    EXPECT_LE(hero->minimumSizeHint().width(), hero->parentWidget()->width()) << w.width << ": the hero's content is cut";
    auto *column = find<QWidget>("login-column");
    EXPECT_LE(column->minimumSizeHint().width(), column->parentWidget()->width()) << w.width << ": the card's column is cut";
    const QMargins room = LoginAuthCard::shadowRoom();
    LoginAuthCard *card = screen->card();
    // The card widget includes the margins its shadow is drawn in, so these come off before the
    // box is measured. At 1440 the two limits below meet, and the box has to be exactly 460.
    const int box = card->width() - room.left() - room.right();
    EXPECT_GE(box, w.minCard) << w.width;
    EXPECT_LE(box, 460) << w.width;
    window.reset();
  }
}

TEST_F(LoginScreenTest, TheSlugFillsTheSavedAddressAndEnterSignsInOnceAndLands) {
  activate("shanti");
  // The address is stored with spaces around it on purpose; the field has to show it without them.
  test::awaitTask(workspaces().rememberEmail(QStringLiteral("shanti"), QStringLiteral("  rahima@shop.example ")));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), okData(sessionEnvelope()));
  open(QStringLiteral("shanti"));
  EXPECT_EQ(email()->text(), QStringLiteral("rahima@shop.example"));
  // With the address filled in, the password is the next thing to type, so it gets the focus.
  EXPECT_EQ(window->focusWidget(), password());
  email()->setText(QStringLiteral("  Rahima@Shop.EXAMPLE "));
  // The address is sent trimmed and in lower case, but the password must go as typed, because
  // spaces can be part of it.
  password()->setText(QStringLiteral(" pass word "));
  QTest::keyClick(password(), Qt::Key_Return);
  ASSERT_TRUE(test::processEventsUntil([&] { return !router->location().isEmpty(); }));
  ASSERT_EQ(logins(), 1);
  const Json body = requestsTo("POST", "/api/auth/login").front().bodyJson();
  EXPECT_EQ(body["email"], "rahima@shop.example");
  EXPECT_EQ(body["password"], " pass word ");
  // The code field is left out altogether when no code was asked for, rather than sent empty.
  EXPECT_FALSE(body.contains("totp"));
  EXPECT_EQ(router->location(), container->read(landingRouteProvider));
  EXPECT_EQ(stored(QStringLiteral("auth_last_method")), QStringLiteral("password"));
  // The workspace keeps the cleaned form of the address, the same one that was sent.
  EXPECT_EQ(workspaces().active()->email, QStringLiteral("rahima@shop.example"));
}

TEST_F(LoginScreenTest, ASlugOfNoSavedWorkspaceFocusesTheEmailAndPlainLoginFocusesNothing) {
  open(QStringLiteral("nowhere"));
  EXPECT_TRUE(email()->text().isEmpty());
  EXPECT_EQ(window->focusWidget(), email());
  window.reset();
  open();
  EXPECT_NE(window->focusWidget(), email());
  EXPECT_NE(window->focusWidget(), password());
}

TEST_F(LoginScreenTest, ValidationComesBeforeAnyRequestEmailFirst) {
  open();
  // Both inputs are wrong here, and only the address error may show: the password is not looked at
  // until the address passes.
  type("not-an-address", "");
  signIn()->click();
  // The result is ignored on purpose. If the text never comes, the comparison after it fails and
  // prints what was there instead.
  test::processEventsUntil([&] { return screen->emailError() == QStringLiteral("Enter a valid email address"); });
  EXPECT_EQ(screen->emailError(), QStringLiteral("Enter a valid email address"));
  EXPECT_FALSE(screen->formError());
  type("a@shop.example", "");
  EXPECT_FALSE(screen->emailError()) << "a change of the address clears its error";
  signIn()->click();
  test::processEventsUntil([&] { return screen->formError() == QStringLiteral("Enter your password"); });
  EXPECT_EQ(screen->formError(), QStringLiteral("Enter your password"));
  // Neither attempt may reach the server, as both stop at the checks in the screen.
  EXPECT_EQ(logins(), 0);
}

TEST_F(LoginScreenTest, TheCodeStepTakesDigitsOnlyAndTheSixthDigitSends) {
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "2fa_required", "Code needed"));
  open();
  type("rahima@shop.example", "pw");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  ASSERT_EQ(screen->step(), LoginScreen::Step::totp);
  EXPECT_EQ(window->focusWidget(), code());
  // The letters are dropped as they are typed, so "12ab3" leaves "123".
  QTest::keyClicks(code(), QStringLiteral("12ab3"));
  EXPECT_EQ(code()->text(), QStringLiteral("123"));
  // Five digits do not send by themselves, and Enter only brings up the message; the count of
  // requests stays at one.
  code()->setText(QStringLiteral("12345"));
  QTest::keyClick(code(), Qt::Key_Return);
  test::processEventsUntil([&] { return screen->formError() == QStringLiteral("Enter the 6-digit code"); });
  EXPECT_EQ(screen->formError(), QStringLiteral("Enter the 6-digit code"));
  EXPECT_EQ(logins(), 1);
  // The answer is queued before the key, because the sixth digit sends the request without a
  // further click.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "2fa_required", "Again"));
  QTest::keyClicks(code(), QStringLiteral("6"));
  ASSERT_TRUE(waitLogins(2));
  // The second request carries the password from the first step again, together with the code
  // 123456.
  const Json body = requestsTo("POST", "/api/auth/login").at(1).bodyJson();
  EXPECT_EQ(body["totp"], "123456");
  EXPECT_EQ(body["password"], "pw");
  // The server gives the same error code both times. Before a code was sent it opens the code
  // step; after one was sent it means that the code was wrong.
  EXPECT_EQ(screen->formError(), QStringLiteral("Incorrect code. Try again."));
  EXPECT_TRUE(code()->text().isEmpty()) << "a refused code is cleared";
  find<QPushButton>("login-totp-back")->click();
  // Going back must not cost the user what was typed in the first step.
  EXPECT_EQ(screen->step(), LoginScreen::Step::credentials);
  EXPECT_EQ(email()->text(), QStringLiteral("rahima@shop.example"));
  EXPECT_EQ(password()->text(), QStringLiteral("pw"));
}

// Under the program's own style Enter presses a focused button: the code field keeps the focus while its code
// is checked, so the Enter a person types after the sixth digit never lands on "Back".
TEST_F(LoginScreenTest, EnterTypedAfterTheSixthDigitStaysInTheCodeStep) {
  // The style is installed before the screen opens, so that its buttons take Enter as they do in
  // the program.
  installThemeStyle();
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "2fa_required", "Code needed"));
  open();
  type("rahima@shop.example", "pw");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  ASSERT_EQ(screen->step(), LoginScreen::Step::totp);
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "2fa_required", "Again"));
  QTest::keyClicks(code(), QStringLiteral("123456"));
  // The sixth digit has started the request, and the event loop has not yet run, so the answer
  // cannot have been handled.
  ASSERT_TRUE(screen->isBusy());
  EXPECT_EQ(window->focusWidget(), code());
  // The key goes to whichever widget has the focus, as it would from a keyboard. Sent straight to
  // the code field, it could never show a press of "Back".
  QTest::keyClick(window->focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(waitLogins(2));
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isBusy(); })) << "the second refusal is handled";
  // No third login follows.
  EXPECT_FALSE(test::processEventsUntil([&] { return logins() > 2; }, 20)) << "a third login";
  EXPECT_EQ(logins(), 2) << "the code went once";
  EXPECT_EQ(screen->step(), LoginScreen::Step::totp);
  EXPECT_EQ(window->focusWidget(), code());
}

TEST_F(LoginScreenTest, RefusalsKeepBothInputsAndSayWhatToDo) {
  // The first four answers are told in the screen's own words. The last one shows the server's
  // message unchanged.
  const struct {
    LoopbackHttpResponse answer;
    const char *text;
  } cases[] = {
      {errorCode(401, "invalid_credentials", "Bad"), "Incorrect email or password. Please try again."},
      {errorCode(403, "email_not_verified", "Verify"),
       "Your email isn't verified yet. Click the link we emailed you, then sign in."},
      {errorCode(400, "tenant_suspended", "Closed"), "This workspace is closed. Contact support to reopen it."},
      {errorCode(400, "wrong_vertical", "This is the pharmacy app."), "This is the pharmacy app."},
  };
  open();
  int sent = 0;
  for (const auto &c : cases) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), c.answer);
    type("rahima@shop.example", " secret ");
    signIn()->click();
    // The screen is used again for each case, so the expected total goes up by one each time.
    ASSERT_TRUE(waitLogins(++sent)) << c.text;
    EXPECT_EQ(screen->formError(), QString::fromUtf8(c.text));
    EXPECT_EQ(email()->text(), QStringLiteral("rahima@shop.example"));
    // The spaces around the password have to survive a refusal, as does the rest of the input.
    EXPECT_EQ(password()->text(), QStringLiteral(" secret "));
    EXPECT_TRUE(signIn()->isEnabled());
  }
}

TEST_F(LoginScreenTest, AnErrorShownIsSaidAgainInALanguageSwitchedWhileItShows) {
  // The locale belongs to the whole process. The destructor puts it back even when a failed ASSERT
  // leaves the test early, so later tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  open();
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(401, "invalid_credentials", "Bad"));
  type("rahima@shop.example", "secret");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  ASSERT_EQ(screen->formError(), QStringLiteral("Incorrect email or password. Please try again."));
  setAppLocale(localeOf(AppLanguage::bn));
  // The message is worded again from the error behind it, with no new request. A text fixed when
  // the error came would stay in English.
  EXPECT_TRUE(test::processEventsUntil([&] { return screen->formError() == QStringLiteral("ইমেইল বা পাসওয়ার্ড ভুল। আবার চেষ্টা করুন।"); }));
  EXPECT_EQ(email()->text(), QStringLiteral("rahima@shop.example"));
  EXPECT_EQ(password()->text(), QStringLiteral("secret"));
  // A later error is told in the language now in force.
  type("rahima@shop.example", "");
  signIn()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->formError() == QStringLiteral("আপনার পাসওয়ার্ড লিখুন"); }));
}

TEST_F(LoginScreenTest, ARateLimitCountsDownOnTheClockAndEnterStillSends) {
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), rateLimited("30"));
  open();
  type("rahima@shop.example", "pw");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  EXPECT_EQ(bannerText(), QStringLiteral("Too many attempts. Please wait 30s and try again."));
  // The button is disabled during the countdown, but Enter in the password field is a separate way
  // to submit and stays open.
  EXPECT_FALSE(signIn()->isEnabled());
  second();
  EXPECT_EQ(bannerText(), QStringLiteral("Too many attempts. Please wait 29s and try again."));
  // One second has passed already, so 28 more leave 30 - 29 = 1.
  timers.advance(std::chrono::seconds(28));
  EXPECT_EQ(bannerText(), QStringLiteral("Too many attempts. Please wait 1s and try again."));
  // Escape clears the error lines, not the countdown.
  QTest::keyClick(password(), Qt::Key_Escape);
  EXPECT_TRUE(bannerShown());
  // Enter still sends, and a new limit restarts the countdown from its own value.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), rateLimited("5"));
  QTest::keyClick(password(), Qt::Key_Return);
  ASSERT_TRUE(waitLogins(2));
  // One second was left of the old limit. The new 5 replaces it and is not added to it.
  EXPECT_EQ(bannerText(), QStringLiteral("Too many attempts. Please wait 5s and try again."));
  // When the count reaches zero the banner goes and the button is enabled again, with no input
  // from the user.
  timers.advance(std::chrono::seconds(5));
  EXPECT_FALSE(bannerShown());
  EXPECT_TRUE(signIn()->isEnabled());
}

TEST_F(LoginScreenTest, AMissingZeroOrNegativeWaitCountsSixtySeconds) {
  open();
  int sent = 0;
  // The cast gives the list a single element type: nullptr has a type of its own, and the loop
  // could not deduce one from it and the strings.
  for (const char *retry : {static_cast<const char *>(nullptr), "0", "-4"}) {
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), rateLimited(retry));
    type("rahima@shop.example", "pw");
    QTest::keyClick(password(), Qt::Key_Return);
    ASSERT_TRUE(waitLogins(++sent));
    // The fallback word keeps a null pointer from being streamed as a string in the failure
    // message.
    EXPECT_EQ(screen->retryAfterSeconds(), 60) << (retry ? retry : "none");
    // The banner must still stand at 59 seconds and be gone at 60. That also ends the countdown
    // before the next value is tried.
    timers.advance(std::chrono::seconds(59));
    EXPECT_TRUE(bannerShown());
    second();
    EXPECT_FALSE(bannerShown());
  }
}

TEST_F(LoginScreenTest, EscapeClearsBothErrorLines) {
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(401, "invalid_credentials", "Bad"));
  open();
  type("rahima@shop.example", "pw");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  ASSERT_TRUE(screen->formError());
  // The key is pressed in the address field, yet it clears the form's error too, so it works for
  // both lines from either field.
  QTest::keyClick(email(), Qt::Key_Escape);
  EXPECT_FALSE(screen->formError());
  EXPECT_FALSE(screen->emailError());
}

// --- human check ------------------------------------------------------------------------------------------

class HumanCheckTest : public LoginScreenTest {
 protected:
  // The check page the program opened: its loopback port and state.
  bool waitForCheckPage(int n = 1) {
    // n counts the pages opened since the test began, so a second check in the same test waits for
    // 2.
    return test::processEventsUntil([&] { return browser->launched.size() >= n; });
  }
  // The index starts at zero: page(1) is the second page. Asking for a page that was not opened is
  // an error, so waitForCheckPage comes first.
  QUrl page(int i = 0) const { return browser->launched.at(i); }
  // Each check has a port of its own in the page's address; this is where the program listens for
  // the browser's answer.
  quint16 port(int i = 0) const { return quint16(queryOf(page(i), "port").toUInt()); }
  QString state(int i = 0) const { return queryOf(page(i), "state"); }
};

TEST_F(HumanCheckTest, OnlyTheRightCallbackCarriesTheTokenIntoTheOneRepeat) {
  // The first answer asks for the check and the second accepts the repeat, so a repeat sent too
  // early would use up the success.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "turnstile_required", "Prove it"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), okData(sessionEnvelope()));
  open();
  type("rahima@shop.example", "pw");
  signIn()->click();
  ASSERT_TRUE(waitForCheckPage());
  EXPECT_EQ(page().path(), QStringLiteral("/turnstile-desktop"));
  EXPECT_EQ(QUrlQuery(page()).queryItems().first().first, QStringLiteral("port"));
  EXPECT_EQ(state().size(), 32);
  // Percent-encoding keeps characters that have a meaning in a query from changing the state on
  // its way back.
  const QString rightState = QString::fromLatin1(QUrl::toPercentEncoding(state()));
  // Each target breaks one condition only, so a failure shows which of them is not being checked:
  // the path, the state or the token.
  const struct {
    const char *name;
    QString target;
  } wrong[] = {
      {"another path", QStringLiteral("/verify?state=") + rightState + QStringLiteral("&token=t")},
      {"another state", QStringLiteral("/turnstile?state=other&token=t")},
      {"no state", QStringLiteral("/turnstile?token=t")},
      {"an empty token", QStringLiteral("/turnstile?state=") + rightState + QStringLiteral("&token=")},
  };
  for (const auto &w : wrong) {
    const BrowserAnswer answer = browserGet(port(), w.target);
    EXPECT_EQ(answer.status, 400) << w.name;
    EXPECT_EQ(answer.body, QByteArray("<html><body>Invalid request.</body></html>")) << w.name;
    // A wrong callback is turned away but must not end the wait, or a stray request could cancel
    // the user's check.
    EXPECT_TRUE(screen->isBusy()) << w.name;
  }
  // None of the four wrong callbacks may have led to a repeat of the sign-in.
  EXPECT_EQ(logins(), 1);
  const BrowserAnswer solved = browserGet(port(), QStringLiteral("/turnstile?state=") + rightState + QStringLiteral("&token=tok-1"));
  EXPECT_EQ(solved.status, 200);
  EXPECT_TRUE(solved.body.contains("Verified"));
  ASSERT_TRUE(test::processEventsUntil([&] { return !router->location().isEmpty(); }));
  ASSERT_EQ(logins(), 2);
  EXPECT_EQ(requestsTo("POST", "/api/auth/login").at(1).bodyJson()["turnstile_token"], "tok-1");
  // The token belongs to the repeat only, as there was none to send the first time.
  EXPECT_FALSE(requestsTo("POST", "/api/auth/login").at(0).bodyJson().contains("turnstile_token"));
}

TEST_F(HumanCheckTest, ASecondDemandAndAnUnansweredCheckEndInTheirTexts) {
  open();
  type("rahima@shop.example", "pw");
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "turnstile_required", "Prove it"));
  // The second demand comes after a solved check. It has to end in a message and not open another
  // page.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "turnstile_required", "Again"));
  signIn()->click();
  ASSERT_TRUE(waitForCheckPage());
  browserGet(port(), QStringLiteral("/turnstile?state=") + QString::fromLatin1(QUrl::toPercentEncoding(state())) +
                         QStringLiteral("&token=tok"));
  ASSERT_TRUE(waitLogins(2));
  EXPECT_EQ(screen->formError(),
            QStringLiteral("Couldn't complete human verification. Check your connection and try again."));
  EXPECT_EQ(logins(), 2) << "at most one repeat per submission";

  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "turnstile_required", "Prove it"));
  // The address and the password are still in their fields, so one click starts a new submission
  // with a check of its own.
  signIn()->click();
  ASSERT_TRUE(waitForCheckPage(2));
  // The limit is 180 seconds: at 179 the screen must still be waiting, and one more second ends
  // it.
  timers.advance(std::chrono::seconds(179));
  EXPECT_FALSE(test::processEventsUntil([&] { return !screen->isBusy(); }, 20)) << "the check page gave up before its time";
  EXPECT_TRUE(screen->isBusy());
  timers.advance(std::chrono::seconds(1));
  ASSERT_TRUE(test::processEventsUntil([&] { return !screen->isBusy(); }));
  EXPECT_EQ(screen->formError(), QStringLiteral("Human verification was cancelled. Tap Sign in to try again."));
  // A status of 0 means that no answer came at all. An open server would have answered this wrong
  // state with 400.
  EXPECT_EQ(browserGet(port(1), QStringLiteral("/turnstile?state=x&token=y")).status, 0) << "the server is closed";
  // Two requests come from the first submission and one from the second, which ran out and so was
  // never repeated.
  EXPECT_EQ(logins(), 3);
}

// --- outside account --------------------------------------------------------------------------------------

TEST_F(LoginScreenTest, NoAccountOpensTheFormWithTheActiveSlugAndItsFieldsGoWithTheSignUp) {
  activate("shanti");
  // Two outcomes are needed because the sign-up asks the provider again and does not reuse the
  // first token; the request below must carry id-2.
  oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-1"), QStringLiteral("rahima@shop.example")});
  oauth->outcomes.push_back(OAuthIdToken{QStringLiteral("id-2"), QStringLiteral("rahima@shop.example")});
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/token"),
                 errorCode(404, "oauth_no_account", "No account"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/oauth/google/token"), okData(sessionEnvelope()));
  open();
  auto *google = find<QAbstractButton>("login-google-button");
  ASSERT_NE(google, nullptr);
  EXPECT_EQ(find<QAbstractButton>("login-apple-button"), nullptr);
  google->click();
  auto *form = find<LoginOAuthSignupForm>("login-oauth-signup-form");
  // The form is part of the screen from the start and only hidden, so the test waits for it to
  // show and not for it to exist.
  ASSERT_TRUE(test::processEventsUntil([&] { return form->isVisibleTo(window.get()); }));
  // The method is remembered even though no account was found.
  EXPECT_EQ(stored(QStringLiteral("auth_last_method")), QStringLiteral("google"));
  EXPECT_EQ(form->slugInput()->text(), QStringLiteral("shanti"));
  // Validation, name first, then the slug rule.
  form->createButton()->click();
  test::processEventsUntil([&] { return screen->formError() == QStringLiteral("Enter your business name"); });
  EXPECT_EQ(screen->formError(), QStringLiteral("Enter your business name"));
  form->nameInput()->setText(QStringLiteral("  Shanti Pharmacy "));
  // The length runs from 3 to 30: two characters fail and three pass, thirty pass and thirty-one
  // fail. A dash may stand neither at an end nor next to another dash.
  const struct {
    const char *slug;
    bool accepted;
  } slugs[] = {{"ab", false}, {"abc", true}, {"a--b", false}, {"-abc", false}, {"abc-", false},
               {"abcdefghijabcdefghijabcdefghij", true}, {"abcdefghijabcdefghijabcdefghijk", false}};
  for (const auto &s : slugs) EXPECT_EQ(isValidSignupSlug(QString::fromLatin1(s.slug)), s.accepted) << s.slug;
  // The field itself drops what can never be in a slug. The length is judged only when the button
  // is pressed, so "ab" can be entered and is refused then.
  QTest::keyClicks(form->slugInput(), QStringLiteral("X"));
  EXPECT_EQ(form->slugInput()->text(), QStringLiteral("shanti")) << "upper-case letters are dropped";
  form->slugInput()->setText(QStringLiteral("ab"));
  form->createButton()->click();
  test::processEventsUntil([&] { return screen->formError() == QStringLiteral("Slug must be 3–30 lower-case letters, digits, or dashes"); });
  EXPECT_EQ(screen->formError(), QStringLiteral("Slug must be 3–30 lower-case letters, digits, or dashes"));
  form->slugInput()->setText(QStringLiteral("shanti-2"));
  form->createButton()->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return !router->location().isEmpty(); }));
  const auto calls = requestsTo("POST", "/api/auth/oauth/google/token");
  // One call is the first attempt and one the sign-up. The two refused presses of the button sent
  // nothing.
  ASSERT_EQ(calls.size(), 2);
  const Json signup = calls.at(1).bodyJson();
  EXPECT_EQ(signup["id_token"], "id-2");
  EXPECT_EQ(signup["mode"], "signup");
  EXPECT_EQ(signup["signup_fields"]["slug"], "shanti-2");
  // The spaces around the business name are trimmed before it is sent.
  EXPECT_EQ(signup["signup_fields"]["virarozi_name"], "Shanti Pharmacy");
  // The grade goes out although the test never chose one, so it is the form's preset value.
  EXPECT_EQ(signup["signup_fields"]["license_grade"], "C");
  EXPECT_FALSE(signup["signup_fields"].contains("business_type"));
}

TEST_F(LoginScreenTest, OutsideAccountFailuresAreWordedAndAGiveUpShowsNothing) {
  const struct {
    auth_flow_test::ScriptedOAuthService::Outcome outcome;
    // No value means that no error may be shown, as when the user gives up.
    std::optional<QString> text;
  } cases[] = {
      // A give-up leaves the sign-in state as it was, so it goes first.
      {std::nullopt, std::nullopt},
      {OAuthException(QStringLiteral("Google sign-in returned an error: access_denied"), QStringLiteral("sdk_error")),
       QStringLiteral("Sign-in could not be completed. Please try again.")},
      {OAuthException(QStringLiteral("no"), QStringLiteral("unsupported")),
       QStringLiteral("This sign-in method is not available on this device.")},
  };
  open();
  for (const auto &c : cases) {
    oauth->outcomes.push_back(c.outcome);
    find<QAbstractButton>("login-google-button")->click();
    // The button is disabled while the attempt runs, so its return marks the end of the attempt
    // even when no text appears.
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("login-google-button")->isEnabled(); }));
    test::processEventsUntil([&] { return screen->formError() == c.text; });
    EXPECT_EQ(screen->formError(), c.text);
    EXPECT_TRUE(signIn()->isEnabled());
  }
}

TEST_F(LoginScreenTest, NoSecretReachesTheBreadcrumbs) {
  // The breadcrumbs are shared by the whole process, so what earlier tests left has to go first.
  Breadcrumbs::clear();
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "2fa_required", "Code"));
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(400, "server_busy", "Code"));
  open();
  type("rahima@shop.example", "Pw-s3cret!");
  signIn()->click();
  ASSERT_TRUE(waitLogins(1));
  // The sixth digit submits, so the code passes through a request and a failure, the places where
  // it could end up in the trail.
  QTest::keyClicks(code(), QStringLiteral("481516"));
  ASSERT_TRUE(waitLogins(2));
  const QString crumbs = Breadcrumbs::snapshot().join(QLatin1Char('\n'));
  // This shows that the trail was being written. Without it the two checks below would pass on an
  // empty trail.
  EXPECT_TRUE(crumbs.contains(QStringLiteral("auth_error server_busy"))) << crumbs.toStdString();
  EXPECT_FALSE(crumbs.contains(QStringLiteral("Pw-s3cret!")));
  EXPECT_FALSE(crumbs.contains(QStringLiteral("481516")));
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
