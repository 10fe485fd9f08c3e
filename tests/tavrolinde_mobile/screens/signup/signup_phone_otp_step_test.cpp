// The phone step of sign-up driven through its controls against the loopback API, with the countdown on
// the fake timers.
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step_p.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"

#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

// Builds the flat refusal body by hand, leaving the closing brace to the return so the wait can
// still be added. A retry of 0 leaves retry_after_seconds out altogether:
// otpRefusal("rate_limited", 30) ends in "retry_after_seconds": 30, while
// otpRefusal("invalid_phone") stops after the message. The status is 400 whatever the code is, so
// the step has to tell refusals apart by the code.
LoopbackHttpResponse otpRefusal(const char *code, int retry = 0) {
  QByteArray body = QByteArray(R"({"ok": false, "code": ")") + code + R"(", "message": "x")";
  if (retry > 0) body += ", \"retry_after_seconds\": " + QByteArray::number(retry);
  return LoopbackHttpResponse::json(400, body + "}");
}

// Drives one step at a time inside the themed window. The step is a child of the window, so
// window.reset() deletes it and the step pointer may be used again only after the next open(). The
// server and the fake timers outlive a window, so a test can open several steps in turn.
class PhoneStepTest : public ScreenTest {
 protected:
  SignupPhoneOtpStep *open(bool bengali = false) {
    openWindow({520, 420}, bengali);
    SignupPhoneOtpStep::Setup setup;
    // Both callbacks write into the fixture, which outlives the step. Neither record is cleared by
    // open(), so in a test that opens several steps they add up.
    setup.onVerified = [this](const QString &ticket, const QString &phone) { verified.push_back({ticket, phone}); };
    setup.onInvalidated = [this] { ++invalidated; };
    setup.businessType = QStringLiteral("supermarket");
    setup.shopName = QStringLiteral("Green Leaf");
    // The window passed as parent owns the step; nothing here deletes it directly.
    step = new SignupPhoneOtpStep(*container, setup, window.get());
    step->resize(520, 420);
    window->show();
    drainEvents();
    return step;
  }
  QLineEdit *phone() const { return find<QLineEdit>("signup-phone"); }
  QLineEdit *code() const { return find<QLineEdit>("signup-otp-code"); }
  QAbstractButton *button(const char *name) const { return find<QAbstractButton>(name); }
  QLabel *label(const char *name) const { return find<QLabel>(name); }
  // Asks whether the control would show if the window did, so it depends on the step's own hiding
  // and not on the platform's window. The name must exist, because the result is used without a
  // null check.
  bool shown(const char *name) const { return find<QWidget>(name)->isVisibleTo(window.get()); }
  // Queues one answer for a POST path. It has to be in place before the click that sends the
  // request.
  void answer(const char *path, LoopbackHttpResponse response) {
    server.enqueue(QStringLiteral("POST"), QString::fromLatin1(path), std::move(response));
  }
  // The request travels over a real loopback socket, so the event loop runs until the step is no
  // longer busy. Clicking a disabled button does nothing in Qt; the wait then ends at once and it
  // is the checks after it that fail.
  void click(const char *name) {
    button(name)->click();
    test::processEventsUntil([&] { return !step->isBusy(); });
    drainEvents();
  }
  // Takes a fresh step to its code row: number typed, answer queued, button pressed. The wait
  // given here becomes the resend countdown, and the fake timers must be advanced to run it down.
  void sendCode(const char *number = "01712345678", int wait = 60, const char *delivery = "sent") {
    phone()->setText(QString::fromLatin1(number));
    answer("/api/signup/phone-otp/request",
           LoopbackHttpResponse::json(200, QByteArray(R"({"ok": true, "resend_after_seconds": )") + QByteArray::number(wait) +
                                               R"(, "delivery": ")" + delivery + "\"}"));
    click("signup-otp-send");
  }
  // Needs a code row, so sendCode() comes first in the tests that use it.
  void verifyWith(const char *digits, LoopbackHttpResponse response) {
    code()->setText(QString::fromLatin1(digits));
    answer("/api/signup/phone-otp/verify", std::move(response));
    click("signup-otp-verify");
  }
  // The number comes back with a leading plus, unlike the bare digits the step sends. That
  // difference lets a test see which of the two is handed on.
  LoopbackHttpResponse ticket() {
    return LoopbackHttpResponse::json(200, R"({"ok": true, "verify_ticket": "vt_1", "phone_e164": "+8801712345678"})");
  }

  SignupPhoneOtpStep *step = nullptr;
  std::vector<std::pair<QString, QString>> verified;
  int invalidated = 0;
};

TEST_F(PhoneStepTest, TypedFormsOfOneNumberSendTheSameDigitsAndShortNumbersKeepSendOff) {
  open();
  // Three spellings of one number come out as 8801712345678. The 010 row shows that the digit
  // after 01 is not narrowed further here, and the last row has ten digits, one short, so there is
  // no normal form and the button stays off.
  const struct {
    const char *typed;
    std::optional<QString> normal;
  } cases[] = {
      {"01712345678", QStringLiteral("8801712345678")},
      {"8801712345678", QStringLiteral("8801712345678")},
      {"+880 1712 345678", QStringLiteral("8801712345678")},
      {"01012345678", QStringLiteral("8801012345678")},
      {"0171234567", std::nullopt},
  };
  for (const auto &c : cases) {
    phone()->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(normalizeBdMsisdn(phone()->text()), c.normal) << c.typed;
    EXPECT_EQ(button("signup-otp-send")->isEnabled(), c.normal.has_value()) << c.typed;
  }
  phone()->clear();
  // Real key presses are used because the filter on typed characters is what is checked: the dash
  // and the letter fall out of "+88 017-12a345678" and the rest stays in order.
  QTest::keyClicks(phone(), QStringLiteral("+88 017-12a345678"));
  EXPECT_EQ(phone()->text(), QStringLiteral("+88 01712345678")) << "only digits, + and spaces can be typed";
  sendCode("+880 1712 345678");
  const Json body = requestsTo("POST", "/api/signup/phone-otp/request").front().bodyJson();
  EXPECT_EQ(body["phone"], "8801712345678");
  EXPECT_EQ(body["business_type"], "supermarket");
  EXPECT_EQ(body["virarozi_name"], "Green Leaf");
}

TEST_F(PhoneStepTest, ASentCodeShowsTheCodeRowAndResendCountsDown) {
  open();
  sendCode("01712345678", 60, "log_only");
  EXPECT_FALSE(shown("signup-otp-send"));
  EXPECT_EQ(label("signup-otp-header")->text(), QStringLiteral("A 6-digit code was sent to 8801712345678 (valid 5 minutes)"));
  EXPECT_TRUE(shown("signup-otp-logonly-note"));
  EXPECT_EQ(button("signup-otp-resend")->text(), QStringLiteral("Resend (60s)"));
  EXPECT_FALSE(button("signup-otp-resend")->isEnabled());
  // The countdown runs on the fake timers, so one second gives 59 and the next 59 bring it to 0,
  // where the label loses its number and the button comes on.
  timers.advance(std::chrono::seconds(1));
  EXPECT_EQ(button("signup-otp-resend")->text(), QStringLiteral("Resend (59s)"));
  timers.advance(std::chrono::seconds(59));
  EXPECT_EQ(button("signup-otp-resend")->text(), QStringLiteral("Resend"));
  EXPECT_TRUE(button("signup-otp-resend")->isEnabled());
  // The letter is dropped, which leaves five digits, one too few for the check; the sixth turns
  // the button on.
  QTest::keyClicks(code(), QStringLiteral("12a345"));
  EXPECT_EQ(code()->text(), QStringLiteral("12345"));
  EXPECT_FALSE(button("signup-otp-verify")->isEnabled());
  QTest::keyClicks(code(), QStringLiteral("6"));
  EXPECT_TRUE(button("signup-otp-verify")->isEnabled());
  // A second step with another wait shows that the number on the button comes from the answer and
  // is not a fixed 60.
  window.reset();
  open();
  sendCode("01712345678", 30, "sent");
  EXPECT_FALSE(shown("signup-otp-logonly-note"));
  EXPECT_EQ(button("signup-otp-resend")->text(), QStringLiteral("Resend (30s)"));
}

TEST_F(PhoneStepTest, RefusalsOfTheRequestAndTheCheckActAsTabled) {
  const struct {
    const char *name;
    const char *path;
    // Too soon means an earlier code still works, so the code row opens even though the request
    // was refused. Rate limiting keeps the send row but counts down from the given 30. The 503 has
    // no body to read a code from and ends in the network text with no countdown.
    LoopbackHttpResponse answer;
    QString text;
    bool codeRow;        // the code row shows afterwards
    qint64 countdown;    // seconds left afterwards
  } cases[] = {
      {"resend too soon", "/api/signup/phone-otp/request", otpRefusal("resend_too_soon", 42),
       QStringLiteral("The previous code is still valid — wait 42s for a new one"), true, 42},
      {"rate limited", "/api/signup/phone-otp/request", otpRefusal("rate_limited", 30),
       QStringLiteral("Please wait 30s and try again"), false, 30},
      {"invalid phone", "/api/signup/phone-otp/request", otpRefusal("invalid_phone"),
       QStringLiteral("Enter a valid BD mobile number (01XXXXXXXXX)"), false, 0},
      {"server down", "/api/signup/phone-otp/request", LoopbackHttpResponse::empty(503),
       QStringLiteral("Network problem — try again"), false, 0},
  };
  for (const auto &c : cases) {
    open();
    phone()->setText(QStringLiteral("01712345678"));
    answer(c.path, c.answer);
    click("signup-otp-send");
    EXPECT_EQ(label("signup-otp-error")->text(), c.text) << c.name;
    EXPECT_TRUE(shown("signup-otp-error")) << c.name;
    EXPECT_EQ(shown("signup-otp-code"), c.codeRow) << c.name;
    EXPECT_EQ(step->secondsLeft(), c.countdown) << c.name;
    // With the send row showing, the countdown alone decides: 30 seconds left keeps the button
    // off, 0 leaves it on for another try.
    if (!c.codeRow) { EXPECT_EQ(button("signup-otp-send")->isEnabled(), c.countdown == 0) << c.name; }
    window.reset();
  }
  // The wait belongs to the number it was given for: the 30 seconds fall away as soon as a
  // different valid number stands in the field.
  open();
  phone()->setText(QStringLiteral("01712345678"));
  answer("/api/signup/phone-otp/request", otpRefusal("rate_limited", 30));
  click("signup-otp-send");
  phone()->setText(QStringLiteral("01812345678"));
  EXPECT_EQ(step->secondsLeft(), 0) << "another number resets the countdown";
  EXPECT_TRUE(button("signup-otp-send")->isEnabled());
}

TEST_F(PhoneStepTest, WrongExpiredAndExhaustedCodes) {
  const struct {
    const char *code;
    QString text;
    // A wrong code can be typed again, so the row stays. An expired or used-up code is of no more
    // use, so the step returns to sending.
    bool backToSend;
  } cases[] = {
      {"invalid_code", QStringLiteral("Wrong code — try again"), false},
      {"expired", QStringLiteral("The code expired — send a new one"), true},
      {"too_many_attempts", QStringLiteral("Too many wrong codes — send a new one"), true},
  };
  for (const auto &c : cases) {
    open();
    sendCode();
    verifyWith("123456", otpRefusal(c.code));
    EXPECT_EQ(label("signup-otp-error")->text(), c.text) << c.code;
    EXPECT_EQ(shown("signup-otp-send"), c.backToSend) << c.code;
    if (c.backToSend) {
      EXPECT_TRUE(code()->text().isEmpty()) << c.code;
      EXPECT_FALSE(button("signup-otp-send")->isEnabled()) << "the running countdown holds it back";
      // The 60 seconds come from sendCode() and go on running after the step falls back to the
      // send row.
      timers.advance(std::chrono::seconds(60));
      EXPECT_TRUE(button("signup-otp-send")->isEnabled()) << c.code;
    }
    EXPECT_TRUE(verified.empty());
    window.reset();
  }
}

TEST_F(PhoneStepTest, AVerifiedNumberHandsOutTheTicketAndOnlyAnotherNumberInvalidatesIt) {
  open();
  sendCode("01712345678");
  verifyWith("123456", ticket());
  ASSERT_EQ(verified.size(), 1u);
  // The number handed out is the one in the server's answer, with its plus, while the request
  // below carries the normalized digits.
  EXPECT_EQ(verified.front(), (std::pair<QString, QString>{QStringLiteral("vt_1"), QStringLiteral("+8801712345678")}));
  const Json body = requestsTo("POST", "/api/signup/phone-otp/verify").front().bodyJson();
  EXPECT_EQ(body["phone"], "8801712345678");
  EXPECT_EQ(body["code"], "123456");
  EXPECT_TRUE(step->isVerified());
  EXPECT_EQ(label("signup-phone-helper")->text(), QStringLiteral("Phone verified ✓"));
  EXPECT_FALSE(shown("signup-otp-code"));
  EXPECT_FALSE(shown("signup-otp-send"));

  // Numbers are compared in their normal form: the space disappears, the result is again
  // 8801712345678, and the ticket stays good.
  phone()->setText(QStringLiteral("0171 2345678"));
  EXPECT_TRUE(step->isVerified()) << "the same number in another form";
  EXPECT_EQ(invalidated, 0);
  phone()->setText(QStringLiteral("01812345678"));
  EXPECT_FALSE(step->isVerified());
  EXPECT_EQ(invalidated, 1);
  // The ticket is already gone at this point, so a further change has nothing to invalidate and
  // the count stays at 1.
  phone()->setText(QStringLiteral("01912345678"));
  EXPECT_EQ(invalidated, 1) << "told once";
  EXPECT_TRUE(shown("signup-otp-send"));
}

TEST_F(PhoneStepTest, ADisabledStepDoesNotReact) {
  open();
  sendCode();
  // The countdown is run out and six digits are filled in first, so both buttons would be on by
  // their own rules. What the checks then see can come only from the step being switched off.
  timers.advance(std::chrono::seconds(60));
  code()->setText(QStringLiteral("123456"));
  step->setStepEnabled(false);
  EXPECT_FALSE(button("signup-otp-verify")->isEnabled());
  EXPECT_FALSE(button("signup-otp-resend")->isEnabled());
  EXPECT_FALSE(phone()->isEnabled());
  EXPECT_EQ(requestsTo("POST", "/api/signup/phone-otp/verify").size(), 0);
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
