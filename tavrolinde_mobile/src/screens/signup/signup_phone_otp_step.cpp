/*
 * Builds and runs the step that ties a mobile number to a code and hands the resulting ticket to
 * its owner. Edits, clicks, answers and timer ticks change a few fields, and refresh() redraws the
 * widgets from those fields. send() fills sentTo_ and starts the countdown; verify() checks the
 * typed code against sentTo_, not against the text in the number field. An edit of the number that
 * no longer matches sentTo_ takes the step back to its start. The two requests exclude each other
 * through sending_ and verifying_, and both check after their wait that the step still exists.
 */
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace phone_step_detail {

// Keeps Latin digits, plus signs and spaces, so a pasted "+880 17-12" becomes "+880 1712". Bengali
// digits fall outside the range and are dropped. Whether the rest is a number is left to
// normalizeBdMsisdn.
QString phoneCharactersOnly(const QString &text) {
  QString out;
  for (const QChar ch : text) {
    if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+') || ch == QLatin1Char(' ')) out += ch;
  }
  return out;
}

// Drops non-digits first and cuts afterwards, so separators do not use up the six places: "12
// 34-5678" gives "123456".
QString codeDigitsOnly(const QString &text) {
  QString out;
  for (const QChar ch : text) {
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) out += ch;
  }
  return out.left(6);
}

QPushButton *stepButton(const char *key, const char *variant, QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QString::fromLatin1(variant));
  // Without this, Return pressed in a field inside a dialog could click the button.
  button->setAutoDefault(false);
  button->setMinimumHeight(44);
  return button;
}

}  // namespace phone_step_detail

// The child pointers have no initial value, and refresh() uses them without a check, so it may run
// only once the last widget exists. The callbacks set up on the way run later, on user input.
SignupPhoneOtpStep::SignupPhoneOtpStep(ProviderContainer &container, Setup setup, QWidget *parent)
    : QWidget(parent), container_(container), setup_(std::move(setup)) {
  using namespace phone_step_detail;
  setObjectName(QStringLiteral("signup-phone-otp-step"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  PremiumAuthField::Setup phoneSetup;
  phoneSetup.key = QStringLiteral("signup-phone");
  phoneSetup.hint = QStringLiteral("01XXXXXXXXX");
  phoneSetup.prefixIcon = QStringLiteral("phone");
  phoneSetup.keyboardType = KeyboardType::phone;
  phoneSetup.autofillHints = {QStringLiteral("telephoneNumber")};
  phoneSetup.inputFormatters = {phoneCharactersOnly};
  phoneSetup.onChanged = [this](const QString &text) { onPhoneChanged(text); };
  phone_ = new PremiumAuthField(phoneSetup, this);
  column->addWidget(phone_);
  helper_ = new QLabel(this);
  helper_->setTextFormat(Qt::PlainText);
  helper_->setWordWrap(true);
  helper_->setFont(kitFont(kitTextTheme().bodySmall, 400));
  helper_->setObjectName(QStringLiteral("signup-phone-helper"));
  // The colour function is asked again by refreshTextColor() in refresh(), which is how the line
  // changes colour when verified_ flips.
  bindChangingTextColor(helper_, [this] { return verified_ ? ColorToken::success : ColorToken::fgMuted; });
  column->addWidget(helper_);

  sendRow_ = new QWidget(this);
  auto *sendLayout = new QHBoxLayout(sendRow_);
  sendLayout->setContentsMargins(0, 0, 0, 0);
  send_ = stepButton("signup-otp-send", "outlined", sendRow_);
  connect(send_, &QPushButton::clicked, this, [this] { fireAndForget(send(), QStringLiteral("signup.phone_send")); });
  sendLayout->addWidget(send_);
  sendLayout->addStretch(1);
  column->addWidget(sendRow_);

  codeBlock_ = new QWidget(this);
  auto *codeLayout = new QVBoxLayout(codeBlock_);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->setSpacing(8);
  header_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, codeBlock_);
  header_->setObjectName(QStringLiteral("signup-otp-header"));
  logOnly_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::warningStrong, codeBlock_);
  logOnly_->setObjectName(QStringLiteral("signup-otp-logonly-note"));
  codeLayout->addWidget(header_);
  codeLayout->addWidget(logOnly_);
  auto *codeRow = new QHBoxLayout;
  codeRow->setSpacing(8);
  PremiumAuthField::Setup codeSetup;
  codeSetup.key = QStringLiteral("signup-otp-code");
  codeSetup.keyboardType = KeyboardType::number;
  codeSetup.autofillHints = {QStringLiteral("oneTimeCode")};
  codeSetup.inputFormatters = {codeDigitsOnly};
  codeSetup.onChanged = [this](const QString &) { refresh(); };
  code_ = new PremiumAuthField(codeSetup, codeBlock_);
  codeRow->addWidget(code_, 1);
  verify_ = stepButton("signup-otp-verify", "filled", codeBlock_);
  connect(verify_, &QPushButton::clicked, this, [this] { fireAndForget(verify(), QStringLiteral("signup.phone_verify")); });
  resend_ = stepButton("signup-otp-resend", "text", codeBlock_);
  // Resending is the same request as the first sending; send() reads the number field again and,
  // on success, replaces sentTo_, delivery_ and the countdown.
  connect(resend_, &QPushButton::clicked, this, [this] { fireAndForget(send(), QStringLiteral("signup.phone_send")); });
  codeRow->addWidget(verify_, 0, Qt::AlignTop);
  codeRow->addWidget(resend_, 0, Qt::AlignTop);
  codeLayout->addLayout(codeRow);
  column->addWidget(codeBlock_);

  errorLine_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::danger, this);
  errorLine_->setObjectName(QStringLiteral("signup-otp-error"));
  column->addWidget(errorLine_);

  watchLocale(this, [this] { refresh(); });
  refresh();
}

// Defined here, where Timer is a complete type, because the header only declares it and the
// unique_ptr has to delete it.
SignupPhoneOtpStep::~SignupPhoneOtpStep() { stopCountdown(); }

void SignupPhoneOtpStep::setStepEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refresh();
}

// Gives an empty string without an error. The switch has no default, so a compiler can point out a
// kind added later; the return after it covers a value outside the list.
QString SignupPhoneOtpStep::errorText() const {
  if (!error_) return QString();
  // Only the two waiting errors use the number. It is the wait the answer named and stays fixed in
  // the message, while the resend button counts down from secondsLeft_.
  const QString n = localizedInt(error_->retryAfterSeconds, isBengaliContext(this));
  switch (error_->kind) {
    case SignupPhoneOtpErrorKind::invalidPhone:
      return trEnBn(this, QStringLiteral("Enter a valid BD mobile number (01XXXXXXXXX)"),
                    QStringLiteral("সঠিক বিডি মোবাইল নম্বর দিন (01XXXXXXXXX)"));
    case SignupPhoneOtpErrorKind::resendTooSoon:
      return trEnBn(this, QStringLiteral("The previous code is still valid — wait ") + n + QStringLiteral("s for a new one"),
                    QStringLiteral("আগের কোডটি এখনও বৈধ — নতুন কোডের জন্য ") + n + QStringLiteral(" সেকেন্ড অপেক্ষা করুন"));
    case SignupPhoneOtpErrorKind::rateLimited:
      return trEnBn(this, QStringLiteral("Please wait ") + n + QStringLiteral("s and try again"),
                    n + QStringLiteral(" সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন"));
    case SignupPhoneOtpErrorKind::invalidCode:
      return trEnBn(this, QStringLiteral("Wrong code — try again"), QStringLiteral("ভুল কোড — আবার চেষ্টা করুন"));
    case SignupPhoneOtpErrorKind::expired:
      return trEnBn(this, QStringLiteral("The code expired — send a new one"), QStringLiteral("কোডের মেয়াদ শেষ — নতুন কোড পাঠান"));
    case SignupPhoneOtpErrorKind::tooManyAttempts:
      return trEnBn(this, QStringLiteral("Too many wrong codes — send a new one"),
                    QStringLiteral("অনেকবার ভুল কোড — নতুন কোড পাঠান"));
    case SignupPhoneOtpErrorKind::server:
      return trEnBn(this, QStringLiteral("Server problem — try again later"), QStringLiteral("সার্ভার সমস্যা — পরে চেষ্টা করুন"));
    case SignupPhoneOtpErrorKind::network:
      return trEnBn(this, QStringLiteral("Network problem — try again"), QStringLiteral("নেটওয়ার্ক সমস্যা — আবার চেষ্টা করুন"));
  }
  return QString();
}

// Redraws the step from its fields and changes none of them, so it may be called at any time after
// construction. Callers change the fields first and call it afterwards. As it also sets the texts
// again, it serves a language switch too.
void SignupPhoneOtpStep::refresh() {
  const bool idle = enabled_ && !sending_ && !verifying_;
  phone_->setLabel(trEnBn(this, QStringLiteral("Mobile number"), QStringLiteral("মোবাইল নম্বর")) + QStringLiteral(" *"));
  phone_->setEnabled(idle);
  if (verified_) {
    helper_->setText(trEnBn(this, QStringLiteral("Phone verified ✓"), QStringLiteral("ফোন যাচাই হয়েছে ✓")));
  } else {
    helper_->setText(trEnBn(this, QStringLiteral("We'll text a 6-digit code to confirm this number."),
                            QStringLiteral("এই নম্বরটি নিশ্চিত করতে আমরা ৬ অঙ্কের একটি কোড পাঠাব।")));
  }
  refreshTextColor(helper_);
  const bool sent = sentTo_.has_value();
  // The send row and the code block exclude each other: nothing sent shows the row, a sent code
  // shows the block, and a verified number hides both.
  sendRow_->setVisible(!verified_ && !sent);
  codeBlock_->setVisible(!verified_ && sent);
  send_->setText(sending_ ? trEnBn(this, QStringLiteral("Sending…"), QStringLiteral("পাঠানো হচ্ছে…"))
                          : trEnBn(this, QStringLiteral("Send code"), QStringLiteral("কোড পাঠান")));
  // A number that does not normalize keeps the button off, and so does a running countdown, even
  // when the code block is gone after an expired code.
  send_->setEnabled(idle && secondsLeft_ == 0 && normalizeBdMsisdn(phone_->lineEdit()->text()).has_value());
  // During the first sending sentTo_ is still empty and the block hidden, so this text is seen on
  // a resend. With neither case true the old text stays, again in a hidden block.
  if (sending_) {
    header_->setText(trEnBn(this, QStringLiteral("Sending the code…"), QStringLiteral("কোড পাঠানো হচ্ছে…")));
  } else if (sent) {
    header_->setText(trEnBn(this, QStringLiteral("A 6-digit code was sent to ") + *sentTo_ + QStringLiteral(" (valid 5 minutes)"),
                            *sentTo_ + QStringLiteral(" নম্বরে ৬ অঙ্কের কোড পাঠানো হয়েছে (৫ মিনিট বৈধ)")));
  }
  logOnly_->setText(trEnBn(this, QStringLiteral("SMS gateway is not configured (dev) — the code was only logged on the server."),
                           QStringLiteral("এসএমএস গেটওয়ে কনফিগার করা নেই (ডেভ) — কোডটি শুধু সার্ভার লগে আছে।")));
  // An empty delivery_ compares unequal to the text, so the note stays hidden until an answer
  // names this delivery.
  logOnly_->setVisible(delivery_ == QStringLiteral("log_only"));
  code_->setLabel(trEnBn(this, QStringLiteral("6-digit code"), QStringLiteral("৬ অঙ্কের কোড")));
  // Leaves out sending_, so a code that has already arrived can be typed while a resend is under
  // way; the verify button still waits for idle.
  code_->setEnabled(enabled_ && !verifying_);
  verify_->setText(verifying_ ? trEnBn(this, QStringLiteral("Verifying…"), QStringLiteral("যাচাই হচ্ছে…"))
                              : trEnBn(this, QStringLiteral("Verify"), QStringLiteral("যাচাই করুন")));
  verify_->setEnabled(idle && trimText(code_->lineEdit()->text()).size() == 6);
  const QString left = localizedInt(secondsLeft_, isBengaliContext(this));
  resend_->setText(secondsLeft_ > 0 ? trEnBn(this, QStringLiteral("Resend (") + left + QStringLiteral("s)"),
                                             QStringLiteral("আবার (") + left + QStringLiteral("s)"))
                                    : trEnBn(this, QStringLiteral("Resend"), QStringLiteral("আবার পাঠান")));
  resend_->setEnabled(idle && secondsLeft_ == 0);
  errorLine_->setText(errorText());
  errorLine_->setVisible(error_.has_value());
}

QCoro::Task<void> SignupPhoneOtpStep::send() {
  // The task runs at once up to its first wait, so sending_ is set before another click can come
  // in, and that click ends here.
  if (sending_ || verifying_ || !enabled_) co_return;
  QPointer<SignupPhoneOtpStep> self(this);
  const std::optional<QString> number = normalizeBdMsisdn(phone_->lineEdit()->text());
  if (!number) {
    error_ = SignupPhoneOtpError{SignupPhoneOtpErrorKind::invalidPhone, QStringLiteral("invalid_phone")};
    refresh();
    co_return;
  }
  sending_ = true;
  error_.reset();
  refresh();
  const SignupPhoneOtpResult<SignupPhoneOtpRequestResult> answer =
      co_await requestSignupPhoneCode(container_, *number, setup_.businessType, trimText(setup_.shopName));
  // The step may have been deleted during the wait. No member may be touched before this check,
  // and the same holds in verify().
  if (!self) co_return;
  sending_ = false;
  if (answer.isOk()) {
    // Remembers the normalized number, which verify() sends and onPhoneChanged() compares with.
    sentTo_ = number;
    delivery_ = answer.value().delivery;
    startCountdown(answer.value().resendAfterSeconds);
  } else {
    // Other failures leave sentTo_ as it was: a failed resend keeps the code block open for the
    // earlier code, a failed first sending keeps the send row.
    error_ = answer.error();
    if (error_->kind == SignupPhoneOtpErrorKind::resendTooSoon) {
      sentTo_ = number;  // the earlier code is still valid
      // With a wait of 42 seconds the code block opens and the resend button starts at 42, as
      // after a successful sending.
      startCountdown(error_->retryAfterSeconds);
    } else if (error_->kind == SignupPhoneOtpErrorKind::rateLimited) {
      // The wait applies, but sentTo_ is not set here, because this answer does not say that a
      // code is out.
      startCountdown(error_->retryAfterSeconds);
    }
  }
  refresh();
}

QCoro::Task<void> SignupPhoneOtpStep::verify() {
  const QString code = trimText(code_->lineEdit()->text());
  // Repeats the conditions of the button and adds sentTo_, which is dereferenced below.
  if (code.size() != 6 || !sentTo_ || sending_ || verifying_ || !enabled_) co_return;
  QPointer<SignupPhoneOtpStep> self(this);
  verifying_ = true;
  error_.reset();
  refresh();
  const SignupPhoneOtpResult<SignupPhoneOtpVerifyResult> answer =
      co_await verifySignupPhoneCode(container_, *sentTo_, code, setup_.businessType);
  if (!self) co_return;
  verifying_ = false;
  if (answer.isOk()) {
    stopCountdown();
    // sentTo_ stays set after success, so that onPhoneChanged() can tell the verified number from
    // another one.
    verified_ = true;
    secondsLeft_ = 0;
    refresh();
    // Called last, when fields and widgets are settled, so an owner that asks isVerified() from
    // the callback gets true.
    if (setup_.onVerified) setup_.onVerified(answer.value().verifyTicket, answer.value().phoneE164);
    co_return;
  }
  error_ = answer.error();
  // These two answers end the code, so the step returns to the send row. After a wrong code the
  // text and sentTo_ stay, and the user can correct it.
  if (error_->kind == SignupPhoneOtpErrorKind::expired || error_->kind == SignupPhoneOtpErrorKind::tooManyAttempts) {
    code_->lineEdit()->clear();
    sentTo_.reset();
  }
  refresh();
}

void SignupPhoneOtpStep::onPhoneChanged(const QString &text) {
  const std::optional<QString> number = normalizeBdMsisdn(text);
  // The normalized forms are compared, so an added space keeps the state. Text that is no valid
  // number gives an empty optional, which differs from sentTo_ and resets the step, even halfway
  // through an edit.
  if (sentTo_ && number == sentTo_) {
    error_.reset();
    refresh();
    return;
  }
  // Kept before the reset clears it: the owner is told only when it had received a ticket, and
  // only after the step is back at its start.
  const bool wasVerified = verified_;
  stopCountdown();
  sentTo_.reset();
  verified_ = false;
  delivery_.reset();
  secondsLeft_ = 0;
  error_.reset();
  code_->lineEdit()->clear();
  refresh();
  if (wasVerified && setup_.onInvalidated) setup_.onInvalidated();
}

// Replaces a running countdown. A wait of 3 shows 3, 2 and 1 and ends on the third tick; zero or a
// negative wait leaves secondsLeft_ at 0 and starts no timer. The first value is drawn by the
// caller's own refresh().
void SignupPhoneOtpStep::startCountdown(qint64 seconds) {
  stopCountdown();
  secondsLeft_ = std::max<qint64>(0, seconds);
  if (secondsLeft_ <= 0) return;
  QPointer<SignupPhoneOtpStep> self(this);
  countdown_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [self] {
    if (!self) return;
    self->secondsLeft_ -= 1;
    if (self->secondsLeft_ <= 0) {
      self->secondsLeft_ = 0;
      self->countdown_->stop();  // stopped from its own callback; the object goes with the next countdown
    }
    self->refresh();
  });
  countdown_->start(std::chrono::seconds(1));
}

// Leaves secondsLeft_ alone, so a caller that ends the wait early has to set it to 0 itself, or
// the send buttons stay off.
void SignupPhoneOtpStep::stopCountdown() {
  if (countdown_) countdown_->stop();
}

}  // namespace tavro
