/*
 * Sends the verification e-mail again on a click and shows how that went in one button and two
 * lines below it. A click runs the `resend` coroutine, which changes the state fields and calls
 * `refresh` before and after the request; a refusal for too many requests starts a countdown whose
 * ticks call `refresh` as well. The widgets are written from those fields in `refresh` alone, so
 * code that changes a field has to call it afterwards.
 */
#include "tavrolinde_mobile/src/widgets/verify_email_widgets.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/signed_out_requests.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

// Two fields bar a new request: `sending_` while one is under way and `cooldown_` while the
// server's wait runs. Both are tested in `resend` and again in `refresh`, which disables the
// button.
class ResendVerificationAction final : public QWidget {
 public:
  ResendVerificationAction(ProviderContainer &container, QString slug, QString keyPrefix, QWidget *parent = nullptr);
  ~ResendVerificationAction() override;

  qint64 cooldownSeconds() const { return cooldown_; }

 private:
  QCoro::Task<void> resend();
  void startCooldown(qint64 seconds);
  void refresh();

  ProviderContainer &container_;
  QString slug_;
  bool sending_ = false;
  qint64 cooldown_ = 0;
  // Null until the server first asks for a wait; after a countdown the stopped timer stays here
  // until the next one replaces it.
  std::unique_ptr<Timer> timer_;
  // Set by a success and by a rate limit, the two answers that carry the figures. Other errors
  // leave the last known pair showing.
  std::optional<std::pair<qint64, qint64>> budget_;  // remaining, limit
  std::optional<QString> message_;
  bool messageIsError_ = false;
  QPushButton *button_;
  QLabel *budgetLine_;
  QLabel *messageLine_;
};

ResendVerificationAction::ResendVerificationAction(ProviderContainer &container, QString slug, QString keyPrefix,
                                                   QWidget *parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  button_ = new QPushButton(this);
  button_->setObjectName(keyPrefix + QStringLiteral("-button"));
  button_->setProperty("variant", QStringLiteral("outlined"));
  // Push buttons in a QDialog are auto-default, so Enter pressed in a field could otherwise send
  // the e-mail.
  button_->setAutoDefault(false);
  connect(button_, &QPushButton::clicked, this, [this] { fireAndForget(resend(), QStringLiteral("verify.resend")); });
  budgetLine_ = new QLabel(this);
  budgetLine_->setObjectName(keyPrefix + QStringLiteral("-budget"));
  budgetLine_->setTextFormat(Qt::PlainText);
  budgetLine_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(budgetLine_, ColorToken::fgMuted);
  messageLine_ = new QLabel(this);
  messageLine_->setTextFormat(Qt::PlainText);
  messageLine_->setWordWrap(true);
  messageLine_->setFont(kitFont(kitTextTheme().bodySmall));
  // The colour depends on `messageIsError_`, which changes with no theme change; `refresh`
  // therefore asks for the colour again after each text.
  bindChangingTextColor(messageLine_, [this] { return messageIsError_ ? ColorToken::danger : ColorToken::fgMuted; });
  column->addWidget(button_);
  column->addWidget(budgetLine_);
  column->addWidget(messageLine_);
  // Needs the button and both labels to exist, since it writes to all of them.
  refresh();
  // A dialog builds the action before it is placed in the page: its texts follow the page's language then.
  watchLocale(this, [this] { refresh(); });
}

ResendVerificationAction::~ResendVerificationAction() = default;

// Runs from the click to the server's answer, with the widget possibly destroyed in between.
QCoro::Task<void> ResendVerificationAction::resend() {
  if (sending_ || cooldown_ >= 1) co_return;
  if (!canResendVerification(container_, slug_)) co_return;
  QPointer<ResendVerificationAction> self(this);
  // Set before the wait, so a second click that arrives during the request returns at the first
  // test.
  sending_ = true;
  message_.reset();
  messageIsError_ = false;
  refresh();
  const ResendVerificationResult result = co_await resendVerification(container_, slug_);
  // The page may have closed during the request: no member may be touched before this test.
  if (!self) co_return;
  sending_ = false;
  if (result) {
    budget_ = std::pair{result.value().remaining, result.value().limit};
    message_ = trEnBn(this, QStringLiteral("Verification email sent."), QStringLiteral("যাচাইকরণ ইমেইল পাঠানো হয়েছে।"));
  } else {
    const ResendVerificationError &error = result.error();
    switch (error.kind) {
      // No message is set here: the button's own countdown tells the user to wait.
      case ResendVerificationErrorKind::rateLimited:
        budget_ = std::pair{error.remaining, error.limit};
        startCooldown(error.retryAfterSeconds);
        break;
      case ResendVerificationErrorKind::notFound:
        message_ = trEnBn(this, QStringLiteral("Workspace not found. Double-check the slug."), QStringLiteral("ওয়ার্কস্পেস পাওয়া যায়নি। স্লাগ পরীক্ষা করুন।"));
        messageIsError_ = true;
        break;
      case ResendVerificationErrorKind::server:
        message_ = trEnBn(this, QStringLiteral("Server error. Please try again in a moment."), QStringLiteral("সার্ভার ত্রুটি। একটু পরে আবার চেষ্টা করুন।"));
        messageIsError_ = true;
        break;
      case ResendVerificationErrorKind::network:
        message_ = trEnBn(this, QStringLiteral("Could not reach the server. Check your connection."), QStringLiteral("সার্ভারে পৌঁছানো যায়নি। কানেকশন পরীক্ষা করুন।"));
        messageIsError_ = true;
        break;
    }
  }
  refresh();
}

// Counts `seconds` down to zero, one tick a second: 3 shows 3, 2, 1 and then the resend text
// again. With zero or less no timer is made and the button is free at once. The first value is
// drawn by the caller's `refresh`, not here.
void ResendVerificationAction::startCooldown(qint64 seconds) {
  timer_.reset();
  cooldown_ = seconds;
  if (cooldown_ > 0) {
    QPointer<ResendVerificationAction> self(this);
    timer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [self] {
      if (!self) return;
      self->cooldown_ -= 1;
      if (self->cooldown_ <= 0) {
        self->cooldown_ = 0;
        // Stopped rather than reset, because this function belongs to the very timer that is
        // calling it.
        self->timer_->stop();
      }
      self->refresh();
    });
    timer_->start(std::chrono::seconds(1));
  }
}

// Sending is tested before the cooldown, and the enabled state follows the same two fields as the
// text.
void ResendVerificationAction::refresh() {
  if (sending_) {
    button_->setText(trEnBn(this, QStringLiteral("Sending…"), QStringLiteral("পাঠানো হচ্ছে…")));
  } else if (cooldown_ >= 1) {
    const QString n = localizedInt(cooldown_, isBengaliContext(this));
    button_->setText(trEnBn(this, QStringLiteral("Try again in ") + n + QStringLiteral("s"), n + QStringLiteral(" সেকেন্ড পরে আবার চেষ্টা করুন")));
  } else {
    button_->setText(trEnBn(this, QStringLiteral("Resend verification email"), QStringLiteral("যাচাইকরণ ইমেইল আবার পাঠান")));
  }
  button_->setEnabled(!sending_ && cooldown_ < 1);
  budgetLine_->setVisible(budget_.has_value());
  if (budget_) {
    const bool bengali = isBengaliContext(this);
    const QString r = localizedInt(budget_->first, bengali);
    const QString l = localizedInt(budget_->second, bengali);
    // The two languages put the numbers in opposite order: with 2 remaining of 5, English reads "2
    // of 5 left" while Bengali names the 5 first.
    budgetLine_->setText(trEnBn(this, r + QStringLiteral(" of ") + l + QStringLiteral(" left"), l + QStringLiteral("-এর মধ্যে ") + r + QStringLiteral(" বার বাকি")));
  }
  messageLine_->setVisible(message_.has_value());
  messageLine_->setText(message_.value_or(QString()));
  refreshTextColor(messageLine_);
}

QWidget *makeResendVerificationAction(ProviderContainer &container, QString slug, QString keyPrefix, QWidget *parent) {
  return new ResendVerificationAction(container, std::move(slug), std::move(keyPrefix), parent);
}

}  // namespace tavro
