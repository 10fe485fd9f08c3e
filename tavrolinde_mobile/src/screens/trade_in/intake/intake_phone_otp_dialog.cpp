/*
 * Proves a phone number with two coroutines: send() asks for a code and verify() checks the typed
 * one. Each records its outcome in the dialog's state and then calls refresh(), which works out
 * the texts, notes and enabled controls from it. They never overlap, since both return at once
 * while sending_ or verifying_ is set. A countdown timer holds Resend back for as long as the
 * server asked. The dialog ends through close_, with a time in seconds for a proven number or a
 * negative number for none, and showPhoneOtpDialog() turns that into the modal's result.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_otp_dialog_p.h"

#include "tavrolinde_mobile/src/net/signup_phone_otp_types.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace tavro {

using OtpKind = TradeInPhoneOtpErrorKind;

PhoneOtpDialog::PhoneOtpDialog(TradeInPhoneProof proof, QString phone, const Clock &clock, TimerFactory &timers,
                               std::function<void(qint64)> close, QWidget *parent)
    : QWidget(parent), proof_(std::move(proof)), phone_(std::move(phone)), clock_(clock), timers_(timers), close_(std::move(close)) {
  setObjectName(QStringLiteral("tradein-phone-otp-dialog"));
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  QList<std::function<void(bool)>> tellers;
  // Runs the setter at once and keeps it for the language watcher below, which replays the list
  // long after this constructor has returned. Setters must therefore capture widgets and strings
  // by value, not the constructor's locals by reference.
  const auto told = [&](std::function<void(bool)> put) {
    put(bn);
    tellers.append(std::move(put));
  };
  const auto toldText = [&](QLabel *label, const char *en, const char *bengali) {
    told([label, en = QString::fromUtf8(en), bengali = QString::fromUtf8(bengali)](bool now) { label->setText(trEnBn(now, en, bengali)); });
    return label;
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(10);
  QLabel *title = toldText(entryText(QString(), kitTextTheme().titleMedium, ColorToken::fg, QString(), this), "Verify phone", "ফোন যাচাই");
  title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  column->addWidget(title);
  header_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-otp-header"), this);
  header_->setWordWrap(true);
  column->addWidget(header_);
  logOnlyNote_ = toldText(entryText(QString(), kitTextTheme().bodySmall, ColorToken::warning, QStringLiteral("tradein-otp-logonly-note"), this),
                          "SMS gateway is not configured (dev) — the code was only logged on the server.",
                          "এসএমএস গেটওয়ে কনফিগার করা নেই (ডেভ) — কোডটি শুধু সার্ভার লগে আছে।");
  logOnlyNote_->setWordWrap(true);
  column->addWidget(logOnlyNote_);
  failedNote_ = toldText(entryText(QString(), kitTextTheme().bodySmall, ColorToken::warning, QString(), this),
                         "The SMS may not have been delivered — try Resend.", "এসএমএস পাঠানো ব্যর্থ হতে পারে — আবার পাঠান চেষ্টা করুন।");
  failedNote_->setWordWrap(true);
  column->addWidget(failedNote_);
  code_ = new QLineEdit(this);
  code_->setObjectName(QStringLiteral("tradein-otp-code-field"));
  code_->setMinimumHeight(40);
  code_->setMaxLength(6);
  code_->setInputMethodHints(Qt::ImhDigitsOnly);
  // The count starts at zero so that an empty or half-typed field is acceptable. Only the digits 0
  // to 9 pass, so Bengali numerals such as ৬ are refused.
  code_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), code_));
  QWidget *codeBox = entryCaptioned(QString(), code_, this);
  // The caption is the label entryCaptioned() puts directly inside the box; the setter uses it
  // unchecked, so the box must have one. The field's accessible name is taken from it, which keeps
  // both in the same language.
  told([caption = codeBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly), code = code_](bool now) {
    caption->setText(trEnBn(now, QStringLiteral("6-digit code"), QStringLiteral("৬ অঙ্কের কোড")));
    code->setAccessibleName(caption->text());
  });
  column->addWidget(codeBox);
  errorLine_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("tradein-otp-error"), this);
  errorLine_->setWordWrap(true);
  column->addWidget(errorLine_);

  auto *actions = new QHBoxLayout;
  actions->setSpacing(8);
  auto *cancel = new QPushButton(this);
  told([cancel](bool now) { cancel->setText(trEnBn(now, QStringLiteral("Cancel"), QStringLiteral("বাতিল"))); });
  cancel->setObjectName(QStringLiteral("tradein-otp-cancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  resend_ = new QPushButton(this);
  resend_->setObjectName(QStringLiteral("tradein-otp-resend"));
  resend_->setProperty("variant", QStringLiteral("text"));
  verifyButton_ = new QPushButton(this);
  verifyButton_->setObjectName(QStringLiteral("tradein-otp-verify"));
  verifyButton_->setProperty("variant", QStringLiteral("filled"));
  for (QPushButton *button : {cancel, resend_, verifyButton_}) button->setMinimumHeight(40);
  actions->addStretch(1);
  actions->addWidget(cancel);
  actions->addWidget(resend_);
  actions->addWidget(verifyButton_);
  column->addLayout(actions);

  const QPointer<PhoneOtpDialog> self(this);
  // Each edit redraws, because Verify opens only at six digits.
  connect(code_, &QLineEdit::textChanged, this, [self] {
    if (self) self->refresh();
  });
  // Cancel is the panel's own dismissal: no result.
  connect(cancel, &QPushButton::clicked, this, [self] {
    if (!self) return;
    self->stopCountdown();
    if (self->close_) self->close_(-1);
  });
  connect(resend_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->send(), QStringLiteral("trade_in.phone_otp.send"));
  });
  connect(verifyButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->verify(), QStringLiteral("trade_in.phone_otp.verify"));
  });
  refresh();
  // A language switched while the dialog is open: its texts, the state of the code and the countdown turn to
  // it with the code as typed, nothing asked of the server again.
  watchLocale(this, [this, tellers] {
    // Set before the replay and refresh(), as errorText() and the button texts read this member.
    bengali_ = isBengaliContext(this);
    for (const auto &put : tellers) put(bengali_);
    refresh();
  });
  // The first code is asked for once the dialog is on screen.
  QTimer::singleShot(0, this, [self] {
    if (self) fireAndForget(self->send(), QStringLiteral("trade_in.phone_otp.send"));
  });
}

PhoneOtpDialog::~PhoneOtpDialog() { stopCountdown(); }

qint64 PhoneOtpDialog::nowSeconds() const { return clock_.nowMicros() / 1'000'000; }

QCoro::Task<void> PhoneOtpDialog::send() {
  // Covers the automatic first request as well as Resend: a second call during a wait does
  // nothing.
  if (sending_ || verifying_) co_return;
  const QPointer<PhoneOtpDialog> self(this);
  sending_ = true;
  // The last failure leaves the screen while the new request runs.
  error_.reset();
  refresh();
  // A copy in the coroutine's own frame, since proof_ goes away with the dialog and the dialog may
  // be closed during the wait.
  const TradeInPhoneProof proof = proof_;
  const TradeInPhoneOtpResult<TradeInPhoneOtpRequestResult> answer = co_await proof.requestCode(phone_);
  if (!self) co_return;
  // The number may be proven already, and then no code is needed. sending_ stays true on this
  // path, so a further click before the modal goes away starts nothing. Without a time from the
  // server, the device clock's present second is used.
  if (answer.isOk() && answer.value().alreadyVerified) {
    stopCountdown();
    if (close_) close_(answer.value().verifiedAt.value_or(nowSeconds()));
    co_return;
  }
  sending_ = false;
  if (answer.isOk()) {
    sent_ = true;
    delivery_ = answer.value().delivery;
    startCountdown(answer.value().resendAfterSeconds);
    refresh();
    co_return;
  }
  error_ = answer.error();
  // A timeout is worded differently after a request than after a check; this tells errorText()
  // which one it was.
  lastWasVerify_ = false;
  // Decides whether the code field opens and when Resend does. For the two waiting errors the
  // number is the seconds to wait. rateLimited leaves sent_ as it was: a code sent earlier can
  // still be typed, but with none sent the field stays shut. After a timeout or network error
  // Resend is open at once. The remaining kinds change neither.
  switch (error_->kind) {
    case OtpKind::resendTooSoon:
      sent_ = true;  // the previous code still holds
      startCountdown(error_->number);
      break;
    case OtpKind::rateLimited: startCountdown(error_->number); break;
    case OtpKind::timeout:
    case OtpKind::network:
      sent_ = true;  // a code may still arrive
      stopCountdown();
      secondsLeft_ = 0;
      break;
    default: break;
  }
  refresh();
}

QCoro::Task<void> PhoneOtpDialog::verify() {
  const QString code = trimText(code_->text());
  // The same length test as the one that enables the button in refresh(), repeated here because
  // this is also a plain method that can be called without the button.
  if (code.size() != 6 || sending_ || verifying_) co_return;
  const QPointer<PhoneOtpDialog> self(this);
  verifying_ = true;
  error_.reset();
  refresh();
  const TradeInPhoneProof proof = proof_;
  const TradeInPhoneOtpResult<qint64> answer = co_await proof.verifyCode(code, phone_);
  if (!self) co_return;
  if (answer.isOk()) {
    stopCountdown();
    // A time below 1 is replaced by the device clock's: 0 gives the present second, and a negative
    // one would otherwise be read by close_ as a cancellation.
    if (close_) close_(answer.value() >= 1 ? answer.value() : nowSeconds());
    co_return;
  }
  verifying_ = false;
  error_ = answer.error();
  lastWasVerify_ = true;
  const OtpKind kind = error_->kind;
  // These kinds need a new code, so the typed one is dropped. A mismatch keeps the digits for
  // correcting, and a timeout keeps them so that Verify can be pressed again. clear() fires
  // textChanged and so runs refresh() at this point, which is why verifying_, error_ and
  // lastWasVerify_ are set before it.
  if (kind == OtpKind::notFound || kind == OtpKind::expired || kind == OtpKind::locked) code_->clear();
  // Resend opens at once for these kinds instead of waiting out the countdown; a mismatch lets the
  // countdown run on.
  if (kind == OtpKind::notFound || kind == OtpKind::expired || kind == OtpKind::locked || kind == OtpKind::timeout ||
      kind == OtpKind::network) {
    stopCountdown();
    secondsLeft_ = 0;
  }
  refresh();
}

// Replaces any running countdown. With 30, Resend opens after 30 ticks; with 0 or less no timer is
// made and it is free at once. The start draws nothing, so the caller follows with refresh().
void PhoneOtpDialog::startCountdown(qint64 seconds) {
  stopCountdown();
  secondsLeft_ = seconds < 1 ? 0 : seconds;
  if (seconds < 1) return;
  const QPointer<PhoneOtpDialog> self(this);
  countdown_ = timers_.createTimer(TimerKind::Repeating, [self] {
    if (!self) return;
    self->secondsLeft_ -= 1;
    if (self->secondsLeft_ <= 0) {
      // refresh() opens Resend only at exactly zero, so the count must not be left negative.
      self->secondsLeft_ = 0;
      self->stopCountdown();
    }
    // Still valid after stopCountdown() above, because that call puts off destroying the timer
    // that owns this callback.
    self->refresh();
  });
  countdown_->start(std::chrono::seconds(1));
}

// Does nothing without a timer, so it can be called twice. Moving the pointer out empties
// countdown_, and startCountdown() can store a new timer straight away. secondsLeft_ is not
// touched: a caller that wants Resend open must set it to zero, or the button stays at the last
// number shown.
void PhoneOtpDialog::stopCountdown() {
  if (!countdown_) return;
  countdown_->stop();
  // Not destroyed here: this may run inside the timer's own callback.
  QTimer::singleShot(0, [timer = std::shared_ptr<Timer>(std::move(countdown_))] {});
}

QString PhoneOtpDialog::errorText() const {
  if (!error_) return {};
  const bool bn = bengali_;
  // The number means attempts left for a mismatch and seconds for the two waiting errors. It is
  // the value the error arrived with: after a wait of 30 this line goes on saying 30 while the
  // Resend button counts down.
  const QString n = QString::number(error_->number);
  switch (error_->kind) {
    case OtpKind::server: return trEnBn(bn, QStringLiteral("Server problem — try again later"), QStringLiteral("সার্ভার সমস্যা — পরে চেষ্টা করুন"));
    case OtpKind::notFound:
      return trEnBn(bn, QStringLiteral("No active code for this number — send a new one"), QStringLiteral("কোনো সক্রিয় কোড নেই — আবার পাঠান"));
    case OtpKind::expired:
      return trEnBn(bn, QStringLiteral("The code expired — request a new one"), QStringLiteral("কোডের মেয়াদ শেষ — নতুন কোড পাঠান"));
    case OtpKind::locked:
      return trEnBn(bn, QStringLiteral("Too many wrong codes — request a new one"), QStringLiteral("অনেকবার ভুল কোড — নতুন কোড পাঠান"));
    case OtpKind::mismatch:
      return bn ? QStringLiteral("ভুল কোড — আর ") + n + QStringLiteral(" বার চেষ্টা করা যাবে")
                : QStringLiteral("Wrong code — ") + n + QStringLiteral(" attempt(s) left");
    case OtpKind::rateLimited:
      return bn ? n + QStringLiteral(" সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন") : QStringLiteral("Please wait ") + n + QStringLiteral("s and try again");
    case OtpKind::resendTooSoon:
      return bn ? QStringLiteral("আগের কোডটি এখনও বৈধ — নতুন কোডের জন্য ") + n + QStringLiteral(" সেকেন্ড অপেক্ষা করুন")
                : QStringLiteral("The previous code is still valid — wait ") + n + QStringLiteral("s for a new one");
    case OtpKind::invalidPhone:
      return trEnBn(bn, QStringLiteral("Enter a valid BD mobile number (01XXXXXXXXX)"), QStringLiteral("সঠিক বিডি মোবাইল নম্বর দিন (01XXXXXXXXX)"));
    case OtpKind::timeout:
      // After a check the number may already be proven, so the advice is to press Verify again;
      // after a request a code may still arrive, so the advice is to type it or resend.
      if (lastWasVerify_) {
        return trEnBn(bn,
                      QStringLiteral("The network dropped before we got an answer — it may already be verified. Press Verify again to check."),
                      QStringLiteral("উত্তর আসার আগেই নেটওয়ার্ক বিচ্ছিন্ন হয়েছে — নম্বরটি হয়তো যাচাই হয়ে গেছে। দেখতে আবার \"যাচাই করুন\" চাপুন।"));
      }
      return trEnBn(bn,
                    QStringLiteral("The network dropped before we got an answer — a code may still arrive. Type it here, or press Resend."),
                    QStringLiteral("উত্তর আসার আগেই নেটওয়ার্ক বিচ্ছিন্ন হয়েছে — কোডটি এখনও আসতে পারে। এখানে লিখুন, বা \"আবার পাঠান\" চাপুন।"));
    case OtpKind::network: return trEnBn(bn, QStringLiteral("Network problem — try again"), QStringLiteral("নেটওয়ার্ক সমস্যা — আবার চেষ্টা করুন"));
  }
  // A kind without a case gives an empty text, though refresh() still shows the line for it.
  return {};
}

void PhoneOtpDialog::refresh() {
  const bool bn = bengali_;
  // Tested before sent_, so a resend also reads as sending although an earlier code went out.
  if (sending_) {
    header_->setText(trEnBn(bn, QStringLiteral("Sending the code…"), QStringLiteral("কোড পাঠানো হচ্ছে…")));
  } else if (!sent_) {
    header_->setText(trEnBn(bn, QStringLiteral("Could not send a code yet — use Resend to try again."),
                            QStringLiteral("এখনও কোড পাঠানো যায়নি — আবার চেষ্টা করতে আবার পাঠান চাপুন।")));
  } else {
    header_->setText(bn ? phone_ + QStringLiteral(" নম্বরে ৬ অঙ্কের কোড পাঠানো হয়েছে (৫ মিনিট বৈধ)")
                        : QStringLiteral("A 6-digit code was sent to ") + phone_ + QStringLiteral(" (valid 5 minutes)"));
  }
  // Both notes follow the last request that succeeded; any other delivery value hides them, and a
  // later failed request leaves them as they were.
  logOnlyNote_->setVisible(delivery_ == QStringLiteral("log_only"));
  failedNote_->setVisible(delivery_ == QStringLiteral("failed"));
  // The field is off while a code is asked for or checked, and Qt hands its focus on to Cancel then: each time
  // it opens again for digits (a code sent, a resend, a code refused) the typing goes back into it.
  const bool opens = !code_->isEnabled() && sent_ && !verifying_;
  // Must come after opens is worked out, which compares the field's old state with the new one.
  // Once enabled, the field would no longer look as if it were just opening, and the focus would
  // not return to it.
  code_->setEnabled(sent_ && !verifying_);
  if (opens) code_->setFocus(Qt::OtherFocusReason);
  errorLine_->setVisible(error_.has_value());
  errorLine_->setText(errorText());
  const bool idle = !sending_ && !verifying_;
  // Zero shows the plain word and 12 shows "Resend (12s)"; the button itself also needs both
  // coroutines to be idle.
  resend_->setText(secondsLeft_ == 0 ? trEnBn(bn, QStringLiteral("Resend"), QStringLiteral("আবার পাঠান"))
                                     : trEnBn(bn, QStringLiteral("Resend ("), QStringLiteral("আবার পাঠান (")) + QString::number(secondsLeft_) +
                                           QStringLiteral("s)"));
  resend_->setEnabled(idle && secondsLeft_ == 0);
  verifyButton_->setText(verifying_ ? trEnBn(bn, QStringLiteral("Verifying…"), QStringLiteral("যাচাই হচ্ছে…"))
                                    : trEnBn(bn, QStringLiteral("Verify"), QStringLiteral("যাচাই করুন")));
  // Also waits for a running request to end, because verify() would return at once during one.
  verifyButton_->setEnabled(sent_ && idle && trimText(code_->text()).size() == 6);
}

QCoro::Task<std::optional<qint64>> showPhoneOtpDialog(QWidget *context, TradeInPhoneProof proof, QString phone,
                                                      const Clock &clock, TimerFactory &timers) {
  // A number that does not read as a Bangladesh mobile ends here, before a modal opens or a code
  // is asked for. The normalised form serves only as the test; the dialog gets the number as it
  // was passed.
  if (!normalizeBdMsisdn(phone)) co_return std::nullopt;
  // The clock and the timer factory are captured by reference, so the caller must keep both alive
  // until this coroutine has finished.
  ModalContentBuilder<qint64> build = [proof, phone, &clock, &timers](ModalRoute<qint64> &route) -> QWidget * {
    return new PhoneOtpDialog(proof, phone, clock, timers, [&route](qint64 at) {
      // Cancel sends -1, which dismisses the route without a value; zero or more, such as
      // 1'700'000'000, closes it with that time as the result.
      if (at < 0) {
        route.dismiss();
      } else {
        route.close(at);
      }
    }, route.context());
  };
  co_return co_await showAppModalSheet<qint64>(context, std::move(build));
}

}  // namespace tavro
