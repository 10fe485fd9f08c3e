// The phone verification dialog opened from the buyback form's Verify button, against a loopback server:
// the code asked for on opening, the resend countdown, the code field's rules, each error's text and what
// it enables, the delivery note, and a cancel while an answer is on its way.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_otp_dialog_p.h"
#include "tests/support/await_task.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_phone_otp_dialog_test {

// Opens the phone verification dialog the way a cashier does, from the form, and checks the texts,
// the enabled controls and the result that ends up in the form's draft. The rig's open() fills in
// the form, presses Verify and waits until the first code request has been dealt with. The dialog
// sends that request as it opens, so the answer has to be queued before open() is called. Verify
// answers are queued the same way, and countdowns and timeouts pass when the test moves the clock.
const QString kRequest = QStringLiteral("/api/trade-ins/phone-otp/request");
const QString kVerify = QStringLiteral("/api/trade-ins/phone-otp/verify");

// The message is a marker: the tests compare whole label texts, so a dialog that showed the
// server's words in place of its own text for the code would fail them.
LoopbackHttpResponse refusal(int status, const char *code, Json details = Json()) {
  Json body{{"ok", false}, {"error", code}, {"message", "server words never shown"}};
  // Without details the key is absent from the body, not null.
  if (!details.is_null()) body["details"] = details;
  return LoopbackHttpResponse::json(status, body);
}
// A wait of 0 leaves Resend free at once, and a delivery of log_only brings up the extra note.
LoopbackHttpResponse sent(int resendAfter = 60, const char *delivery = "sent") {
  return dataAnswer(Json{{"resend_after_seconds", resendAfter}, {"delivery", delivery}});
}

class OtpDialogRig : public TradeInRig {
 public:
  TradeInIntakeScreen *form = nullptr;
  // The full form with the seller's phone typed, and its dialog opened.
  void open(const QString &phone = QStringLiteral("01711000001"), bool bengali = false) {
    form = showForm(bengali);
    click(QStringLiteral("tradein-kycmode-true"));
    type(QStringLiteral("tradein-kyc-seller-phone-field"), phone);
    click(QStringLiteral("tradein-kyc-seller-phone-verify"));
    // The dialog asks for a code as it opens; a number already verified closes it at once.
    settleUntil([&] { return server.requestCount(QStringLiteral("POST"), kRequest) > 0; });
    // The count above shows that the request arrived, not that its answer was handled, so this
    // waits for the sending to end. The dialog is tested for null first because it may already
    // have closed.
    settleUntil([&] { return !dialog() || !dialog()->isSending(); });
  }
  // Looked up afresh at each call, so it gives null once the dialog has closed. The tests use that
  // as their sign of closing, and a kept pointer would not show it.
  PhoneOtpDialog *dialog() const { return visible<PhoneOtpDialog>(QStringLiteral("tradein-phone-otp-dialog")); }
  QLineEdit *code() const { return visible<QLineEdit>(QStringLiteral("tradein-otp-code-field")); }
  QString resendText() const { return button(QStringLiteral("tradein-otp-resend"))->text(); }
  bool enabled(const char *key) const { return button(QString::fromLatin1(key))->isEnabled(); }
};

TEST(TradeInPhoneOtpDialog, AnAlreadyVerifiedNumberClosesAtOnceWithNow) {
  OtpDialogRig rig;
  // The zero is not taken as a time: the draft gets the rig's present time instead, in whole
  // seconds.
  rig.server.enqueue(QStringLiteral("POST"), kRequest, dataAnswer(Json{{"already_verified", true}, {"verified_at", 0}}));
  rig.open();
  // The sheet goes before the form hears its answer: wait for the form.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialog() && rig.form->sellerPhoneVerified(); }));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), kRequest), 1) << "one request on opening";
  EXPECT_EQ(rig.form->currentDraft().sellerPhoneVerifiedAtEpoch, std::optional<qint64>(rig.clock.nowMicros() / 1'000'000));
}

TEST(TradeInPhoneOtpDialog, ResendTooSoonLetsTheOldCodeBeTypedAndCountsDown) {
  OtpDialogRig rig;
  // This refusal means that an earlier code still works, so the field is open although this
  // request sent nothing. The wait of 45 seconds comes from the details.
  rig.server.enqueue(QStringLiteral("POST"), kRequest, refusal(429, "resend_too_soon", Json{{"retry_after_seconds", 45}}));
  rig.open();
  ASSERT_TRUE(rig.dialog());
  EXPECT_TRUE(rig.code()->isEnabled());
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-error")), QStringLiteral("The previous code is still valid — wait 45s for a new one"));
  EXPECT_EQ(rig.resendText(), QStringLiteral("Resend (45s)"));
  EXPECT_FALSE(rig.enabled("tradein-otp-resend"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-header")), QStringLiteral("A 6-digit code was sent to 01711000001 (valid 5 minutes)"));
  rig.advance(1000);
  EXPECT_EQ(rig.resendText(), QStringLiteral("Resend (44s)"));
  // One second went by above, and these 44 use up the rest of the 45. The clock moves a second at
  // a time, as the countdown does.
  for (int i = 0; i < 44; ++i) rig.advance(1000);
  EXPECT_EQ(rig.resendText(), QStringLiteral("Resend"));
  EXPECT_TRUE(rig.enabled("tradein-otp-resend"));

  // The code field: digits only, six of them enable Verify.
  QTest::keyClicks(rig.code(), QStringLiteral("12ab345"));
  EXPECT_EQ(rig.code()->text(), QStringLiteral("12345"));
  EXPECT_FALSE(rig.enabled("tradein-otp-verify"));
  // The 6 fills the sixth place and the 7 is dropped.
  QTest::keyClicks(rig.code(), QStringLiteral("67"));
  EXPECT_EQ(rig.code()->text(), QStringLiteral("123456"));
  EXPECT_TRUE(rig.enabled("tradein-otp-verify"));
}

TEST(TradeInPhoneOtpDialog, RateLimitedWithNothingSentKeepsTheFieldOff) {
  OtpDialogRig rig;
  // The status is the same 429 as for a resend that is too soon, but this code says nothing about
  // an earlier one being valid. The wait comes from the retry-after header, not from the details.
  rig.server.enqueue(QStringLiteral("POST"), kRequest, refusal(429, "rate_limited").addHeader("retry-after", "30"));
  rig.open();
  ASSERT_TRUE(rig.dialog());
  EXPECT_FALSE(rig.code()->isEnabled());
  EXPECT_EQ(rig.resendText(), QStringLiteral("Resend (30s)"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-error")), QStringLiteral("Please wait 30s and try again"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-header")), QStringLiteral("Could not send a code yet — use Resend to try again."));
}

TEST(TradeInPhoneOtpDialog, AWrongCodeKeepsTheDigitsAndTheCountdown) {
  OtpDialogRig rig;
  rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(60, "log_only"));
  // With tries left the code is still good, so the digits stay for correction and the 60 second
  // countdown goes on, unlike the codes that are gone.
  rig.server.enqueue(QStringLiteral("POST"), kVerify, refusal(400, "otp_mismatch", Json{{"tries_left", 2}}));
  rig.open();
  ASSERT_TRUE(rig.dialog());
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-otp-logonly-note")));
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("111111"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialog()->error().has_value(); }));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-error")), QStringLiteral("Wrong code — 2 attempt(s) left"));
  EXPECT_EQ(rig.code()->text(), QStringLiteral("111111"));
  EXPECT_NE(rig.resendText(), QStringLiteral("Resend"));
  EXPECT_FALSE(rig.form->sellerPhoneVerified());
}

// The six digits go where the cashier types them without a click first: into the code field once the code is
// sent, and again once a code was refused (the field was off while it was checked) and once a new one is sent,
// in either language. The keys go to the window's focus, as a keyboard's do.
TEST(TradeInPhoneOtpDialog, TheFocusIsInTheCodeFieldWheneverItAsksForDigits) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "Bengali" : "English");
    OtpDialogRig rig;
    // Three answers for one run: a code sent, a refusal that empties the field, and a second code
    // sent.
    rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(0));
    rig.server.enqueue(QStringLiteral("POST"), kVerify, refusal(400, "otp_expired"));
    rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(60));
    rig.open(QStringLiteral("01711000001"), bengali);
    ASSERT_TRUE(rig.dialog());
    ASSERT_TRUE(rig.dialog()->codeSent());
    // The keys go to whatever has the focus, not straight to the code field, and the result says
    // whether the two were the same. Typing into the field itself would pass even with the focus
    // elsewhere.
    const auto typed = [&](const QString &digits) {
      QWidget *focus = QApplication::focusWidget();
      if (focus) QTest::keyClicks(focus, digits);
      return focus == rig.code();
    };
    EXPECT_TRUE(typed(QStringLiteral("333333"))) << "sent";
    EXPECT_EQ(rig.code()->text(), QStringLiteral("333333"));
    rig.click(QStringLiteral("tradein-otp-verify"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.dialog()->error().has_value(); }));
    EXPECT_TRUE(typed(QStringLiteral("4"))) << "refused";
    rig.click(QStringLiteral("tradein-otp-resend"));
    // The second count shows that the new request arrived, and the end of sending that its answer
    // was handled, which is when the focus should be back.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), kRequest) == 2 && !rig.dialog()->isSending(); }));
    EXPECT_TRUE(typed(QStringLiteral("5"))) << "sent again";
    // The refusal removed 333333, the 4 was typed after it, and the resend kept that 4 in front of
    // the 5.
    EXPECT_EQ(rig.code()->text(), QStringLiteral("45"));
  }
}

TEST(TradeInPhoneOtpDialog, GoneCodesEmptyTheFieldAndAllowResendAtOnce) {
  // The three codes behave alike and differ in their text: the field is emptied and Resend is
  // free.
  const struct {
    const char *code;
    const char *text;
  } cases[] = {{"otp_not_found", "No active code for this number — send a new one"},
               {"otp_expired", "The code expired — request a new one"},
               {"otp_locked", "Too many wrong codes — request a new one"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    OtpDialogRig rig;
    rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(60));
    rig.server.enqueue(QStringLiteral("POST"), kVerify, refusal(400, c.code));
    rig.open();
    ASSERT_TRUE(rig.dialog());
    EXPECT_FALSE(rig.visible(QStringLiteral("tradein-otp-logonly-note")));
    rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("222222"));
    rig.click(QStringLiteral("tradein-otp-verify"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.dialog()->error().has_value(); }));
    EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-error")), QString::fromUtf8(c.text));
    EXPECT_EQ(rig.code()->text(), QString());
    // The clock has not moved since the 60 second wait began, so it was the refusal that ended the
    // countdown.
    EXPECT_EQ(rig.resendText(), QStringLiteral("Resend"));
    EXPECT_TRUE(rig.enabled("tradein-otp-resend"));
  }
}

TEST(TradeInPhoneOtpDialog, AVerifyTimeoutMayAlreadyBeVerifiedAndVerifyAgainSendsTheSameCode) {
  OtpDialogRig rig;
  rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(60));
  // The first check gets no answer and the second succeeds, as when the server had verified the
  // number but the reply was lost.
  rig.server.enqueue(QStringLiteral("POST"), kVerify, {LoopbackHttpResponse::stalled(), dataAnswer(Json{{"verified_at", 1765692100}})});
  rig.open();
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("654321"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  // The request has to be on its way before the clock moves, since it is this request that must
  // time out.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), kVerify) == 1; }));
  EXPECT_EQ(rig.button(QStringLiteral("tradein-otp-verify"))->text(), QStringLiteral("Verifying…"));
  // 21 seconds are enough for the request to time out, yet leave 39 of the 60 on the resend
  // countdown. Resend is free below all the same, so the timeout ends the countdown too.
  rig.advance(21000);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.dialog() && rig.dialog()->error().has_value(); }));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-otp-error")),
            QStringLiteral("The network dropped before we got an answer — it may already be verified. Press Verify again to check."));
  EXPECT_EQ(rig.resendText(), QStringLiteral("Resend"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialog() && rig.form->currentDraft().sellerPhoneVerifiedAtEpoch.has_value(); }));
  const QList<test::LoopbackHttpRequest> checks = rig.server.requestsTo(QStringLiteral("POST"), kVerify);
  ASSERT_EQ(checks.size(), 2);
  // The code was not typed again, so the field kept its digits through the timeout.
  EXPECT_EQ(checks.at(1).bodyJson()["code"], "654321");
  // A real time from the server is used as it is, in place of the rig's clock.
  EXPECT_EQ(rig.form->currentDraft().sellerPhoneVerifiedAtEpoch, std::optional<qint64>(1765692100));
}

TEST(TradeInPhoneOtpDialog, CancelWhileVerifyingGivesNoResultAndTheLateAnswerIsIgnored) {
  OtpDialogRig rig;
  auto gate = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("POST"), kRequest, sent(60));
  rig.server.enqueue(QStringLiteral("POST"), kVerify, dataAnswer(Json{{"verified_at", 1765692100}}).heldBy(gate));
  rig.open();
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("654321"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  // Cancel has to come while the check is in progress, so the test waits for the server to have
  // it.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), kVerify) == 1; }));
  rig.click(QStringLiteral("tradein-otp-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialog(); }));
  gate->release();
  // The pass is a false result: for the whole wait neither the verified state nor the stored
  // number appears, although the released answer was a success.
  EXPECT_FALSE(rig.settleUntil([&] {
    return rig.form->sellerPhoneVerified() || rig.form->currentDraft().sellerPhoneVerifiedMsisdn.has_value();
  }, 200)) << "the late answer verified the phone";
  EXPECT_FALSE(rig.form->sellerPhoneVerified());
  EXPECT_EQ(rig.form->currentDraft().sellerPhoneVerifiedMsisdn, std::nullopt);
}

TEST(TradeInPhoneOtpDialog, ANumberThatIsNotABangladeshMobileOpensNothing) {
  OtpDialogRig rig;
  // The form is shown without open(), which would press Verify and wait for a request that must
  // not come here.
  rig.form = rig.showForm();
  // The task finishes with no input from the test, so the number is turned away before a dialog
  // could wait for a code.
  const std::optional<qint64> result = test::awaitTask(showPhoneOtpDialog(rig.form, std::make_shared<TradeInPhoneOtpClient>(rig.client),
                                                                          QStringLiteral("02-9876543"), rig.clock, rig.timers));
  EXPECT_EQ(result, std::nullopt);
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), kRequest), 0);
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-phone-otp-dialog")));
}

}  // namespace trade_in_phone_otp_dialog_test
}  // namespace tavro::trade_in_test
