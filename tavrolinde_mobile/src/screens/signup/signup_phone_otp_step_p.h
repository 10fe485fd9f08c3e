// The block of the sign-up form that proves a Bangladeshi mobile number: the number, a six-digit code sent
// by SMS, and the check that trades the code for a one-time ticket the sign-up request carries. Re-typing
// the same number in another form keeps what was done; another number starts over and tells the form.
#pragma once

#include "tavrolinde_mobile/src/state/signup_requests.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class PremiumAuthField;
class ProviderContainer;
class Timer;

class SignupPhoneOtpStep final : public QWidget {
 public:
  struct Setup {
    std::function<void(const QString &ticket, const QString &phoneE164)> onVerified;
    std::function<void()> onInvalidated;
    QString businessType = QStringLiteral("virarozi");
    QString shopName;
  };

  SignupPhoneOtpStep(ProviderContainer &container, Setup setup, QWidget *parent = nullptr);
  ~SignupPhoneOtpStep() override;

  void setBusinessType(const QString &businessType) { setup_.businessType = businessType; }
  void setShopName(const QString &shopName) { setup_.shopName = shopName; }
  // Off while the sign-up form submits: no control of the step reacts.
  void setStepEnabled(bool enabled);

  bool isVerified() const { return verified_; }
  bool isCodeSent() const { return sentTo_.has_value(); }
  bool isBusy() const { return sending_ || verifying_; }
  qint64 secondsLeft() const { return secondsLeft_; }
  const std::optional<SignupPhoneOtpError> &error() const { return error_; }
  PremiumAuthField *phoneField() const { return phone_; }

 private:
  QCoro::Task<void> send();
  QCoro::Task<void> verify();
  void onPhoneChanged(const QString &text);
  void startCountdown(qint64 seconds);
  void stopCountdown();
  QString errorText() const;
  void refresh();

  ProviderContainer &container_;
  Setup setup_;
  bool enabled_ = true;
  bool sending_ = false;
  bool verifying_ = false;
  bool verified_ = false;
  std::optional<QString> sentTo_;
  std::optional<QString> delivery_;
  qint64 secondsLeft_ = 0;
  std::unique_ptr<Timer> countdown_;
  std::optional<SignupPhoneOtpError> error_;

  PremiumAuthField *phone_;
  QLabel *helper_;
  QWidget *sendRow_;
  QPushButton *send_;
  QWidget *codeBlock_;
  QLabel *header_;
  QLabel *logOnly_;
  PremiumAuthField *code_;
  QPushButton *verify_;
  QPushButton *resend_;
  QLabel *errorLine_;
};

}  // namespace tavro
