// The waits the signed-out pages count down (the resend of a verification e-mail, the sign-up code's resend,
// the help sheet's wait) written in Bengali digits on a Bengali page, and still counting down in them; the
// login's rate-limit banner keeps ASCII digits in both languages, as its own rule has them.
#include "tavrolinde_mobile/src/widgets/auth_help_sheet_p.h"
#include "tavrolinde_mobile/src/screens/login/login_screen_p.h"
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/find_named.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::errorCode;
using test::LoopbackHttpResponse;

// Only the ASCII range counts: "30" gives true, "৩০" gives false because Bengali digits are other
// code points. Latin letters don't count, and an empty text gives false.
bool hasLatinDigit(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Each helper opens a page in Bengali (the true passed to openWindow) and presses its button, so a
// test only has to supply the server's answer and read the resulting text.
class SignedOutDigitsTest : public ScreenTest {
 protected:
  // The login answer has to be enqueued before this is called, because the last line already
  // presses submit. It returns without waiting for that answer, so callers pump events until the
  // widget they need shows up.
  void openLogin() {
    openWindow({1200, 820}, true);
    new LoginScreen(*container, *router, std::nullopt, window.get());
    window->show();
    drainEvents();
    find<QLineEdit>("login-email-field")->setText(QStringLiteral("rahima@shop.example"));
    find<QLineEdit>("login-password-field")->setText(QStringLiteral("pw"));
    find<QAbstractButton>("login-submit")->click();
  }
  // The visible label of that name (the login page keeps one banner per layout).
  QString shownLabel(const char *name) const {
    // An empty result means that no label of this name is shown yet, which the rate-limit case
    // uses as its signal to keep waiting.
    for (QLabel *label : window->findChildren<QLabel *>(QString::fromLatin1(name))) {
      if (label->isVisibleTo(window.get())) return label->text();
    }
    return QString();
  }
  // Opens a new window with the phone step, queues the answer, and only then presses send. It
  // returns once the step is no longer busy, so the caller can read the outcome straight away.
  void openPhoneStep(LoopbackHttpResponse answer) {
    openWindow({520, 420}, true);
    SignupPhoneOtpStep::Setup setup;
    setup.businessType = QStringLiteral("supermarket");
    setup.shopName = QStringLiteral("Green Leaf");
    step = new SignupPhoneOtpStep(*container, setup, window.get());
    step->resize(520, 420);
    window->show();
    drainEvents();
    find<QLineEdit>("signup-phone")->setText(QStringLiteral("01712345678"));
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/signup/phone-otp/request"), std::move(answer));
    find<QAbstractButton>("signup-otp-send")->click();
    test::processEventsUntil([&] { return !step->isBusy(); });
    drainEvents();
  }

  // Points at the step of the latest openPhoneStep() call. The window is its parent, so the
  // pointer is good only while that window lives.
  SignupPhoneOtpStep *step = nullptr;
};

TEST_F(SignedOutDigitsTest, EachCountdownShowsBengaliDigitsAndTicksInThem) {
  // Both refusals use status 400 and the same body shape, so the page can tell them apart only by
  // the code. otpRefusal("resend_too_soon", 42) ends its body with "retry_after_seconds": 42, as a
  // JSON number and not a string.
  const auto otpRefusal = [](const char *code, int retry) {
    return LoopbackHttpResponse::json(
        400, QByteArray(R"({"ok": false, "code": ")") + code + R"(", "message": "x", "retry_after_seconds": )" + QByteArray::number(retry) + "}");
  };
  // The order of the rows matters: the budget row has an empty reach and reads the page that the
  // e-mail resend row before it left open.
  const struct {
    const char *name;
    std::function<void()> reach;           // opens the page in Bengali and brings the wait on
    std::function<QString()> read;         // the text that counts
    QString first;
    QString afterOneSecond;                // empty: the text does not count down
  } cases[] = {
      {"login rate limit",
       [&] {
         // Here the wait sits inside "details", while the resend answer further down carries it at
         // the top level. The two rows therefore cover two body shapes.
         server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"),
                        LoopbackHttpResponse::json(429, R"({"ok": false, "error": {"code": "rate_limited", "message": "x"}, "details": {"retry_after_seconds": 30}})"));
         openLogin();
         test::processEventsUntil([&] { return !shownLabel("login-rate-limit-banner").isEmpty(); });
       },
       [&] { return shownLabel("login-rate-limit-banner"); },
       // The login banner keeps ASCII digits in both languages (its own rule, unlike the other waits here).
       QStringLiteral("অনেকবার চেষ্টা করা হয়েছে। অনুগ্রহ করে 30 সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন।"),
       QStringLiteral("অনেকবার চেষ্টা করা হয়েছে। অনুগ্রহ করে 29 সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন।")},
      {"verification e-mail resend",
       [&] {
         activate("shanti");
         // The 403 with email_not_verified is what makes the login page offer the resend button
         // that this case goes on to press.
         server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), errorCode(403, "email_not_verified", "Verify"));
         // One answer feeds two rows: retry_after_seconds 30 becomes the button's countdown, while
         // limit 5 and remaining 2 become the budget text "৫-এর মধ্যে ২ বার বাকি".
         server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/resend-verification"),
                      LoopbackHttpResponse::json(429, R"({"error": "rate_limited", "retry_after_seconds": 30, "limit": 5, "remaining": 2})"));
         openLogin();
         QPushButton *resend = nullptr;
         // The button appears only after the login answer has been handled. The predicate stores
         // the pointer as it polls, so the click below uses the button that ended the wait.
         test::processEventsUntil([&] { return (resend = find<QPushButton>("login-resend-verification-button")) != nullptr; });
         resend->click();
         // The word for "seconds" is part of the countdown label only, so its arrival shows that
         // the 429 has been handled.
         test::processEventsUntil([&] { return resend->text().contains(QStringLiteral("সেকেন্ড")); });
       },
       [&] { return find<QPushButton>("login-resend-verification-button")->text(); },
       QStringLiteral("৩০ সেকেন্ড পরে আবার চেষ্টা করুন"), QStringLiteral("২৯ সেকেন্ড পরে আবার চেষ্টা করুন")},
      {"verification e-mail budget", [] {}, [&] { return find<QLabel>("login-resend-verification-budget")->text(); },
       QStringLiteral("৫-এর মধ্যে ২ বার বাকি"), QString()},
      {"sign-up code resend",
       [&] {
         // An accepted request also starts a wait: 60 seconds read as "(৬০s)". The unit stays a
         // Latin letter, which the digit check lets through.
         openPhoneStep(LoopbackHttpResponse::json(200, R"({"ok": true, "resend_after_seconds": 60, "delivery": "sent"})"));
       },
       [&] { return find<QAbstractButton>("signup-otp-resend")->text(); }, QStringLiteral("আবার (৬০s)"),
       QStringLiteral("আবার (৫৯s)")},
      {"sign-up code asked again too soon", [&] { openPhoneStep(otpRefusal("resend_too_soon", 42)); },
       [&] { return find<QLabel>("signup-otp-error")->text(); },
       QStringLiteral("আগের কোডটি এখনও বৈধ — নতুন কোডের জন্য ৪২ সেকেন্ড অপেক্ষা করুন"), QString()},
      {"sign-up rate limit", [&] { openPhoneStep(otpRefusal("rate_limited", 30)); },
       [&] { return find<QLabel>("signup-otp-error")->text(); }, QStringLiteral("৩০ সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন"), QString()},
  };
  for (const auto &c : cases) {
    c.reach();
    // Read before the clock moves, so this is the full wait as the server gave it, such as 30 and
    // not 29.
    const QString first = c.read();
    EXPECT_EQ(first, c.first) << c.name;
    // The expected text decides whether the check applies: the login banner expects "30" and is
    // left out. For the other rows it tells an untranslated digit apart from a plain wording
    // difference when the comparison above fails.
    if (!hasLatinDigit(c.first)) {
      EXPECT_FALSE(hasLatinDigit(first)) << c.name << ": " << first.toStdString();
    }
    if (!c.afterOneSecond.isEmpty()) {
      // Moving the fixture's timers on by one second takes 30 to 29 and 60 to 59 without the test
      // having to sit through a real second.
      timers.advance(std::chrono::seconds(1));
      EXPECT_EQ(c.read(), c.afterOneSecond) << c.name;
    }
  }
}

TEST_F(SignedOutDigitsTest, TheHelpSheetCountsTheMessageAndWordsItsWaitInBengaliDigits) {
  // The wait comes from the Retry-After header alone, as the body names none. The value 61 shows
  // the rounding: it is just over one minute and has to be worded as 2 minutes, where rounding
  // down would give 1.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/public/support-requests"),
               LoopbackHttpResponse::json(429, R"({"ok": false})").addHeader("Retry-After", "61"));
  openWindow({1200, 860}, true);
  window->show();
  drainEvents();
  // The sheet's task is not awaited, because the test has to go on and fill in the sheet while it
  // is open.
  fireAndForget(showAuthHelpSheet(*container, window.get(), QStringLiteral("virarozi"), QString()), QStringLiteral("test"));
  drainEvents();
  auto *sheet = test::findNamed<AuthHelpSheet>(window.get(), QStringLiteral("auth-help-sheet"));
  ASSERT_NE(sheet, nullptr);
  find<QLineEdit>("support-email")->setText(QStringLiteral("a@shop.example"));
  // "Help me 12" has 10 characters with its spaces, hence ১০ in the counter. Its own ASCII digits
  // are there for the last check, that only the page's numbers are converted and not the user's
  // text.
  find<QPlainTextEdit>("support-message")->setPlainText(QStringLiteral("Help me 12"));
  EXPECT_EQ(find<QLabel>("support-counter")->text(), QStringLiteral("১০/৪০০০"));
  find<QAbstractButton>("support-submit")->click();
  // Asserted and not just expected, since the text compared next exists only once the sheet has an
  // error.
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->error().has_value(); }));
  EXPECT_EQ(sheet->error(), QStringLiteral("আপনি ইতিমধ্যে একটি অনুরোধ পাঠিয়েছেন। ২ মিনিট পরে আবার চেষ্টা করুন।"));
  EXPECT_EQ(find<QPlainTextEdit>("support-message")->toPlainText(), QStringLiteral("Help me 12")) << "typed digits stay as typed";
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
