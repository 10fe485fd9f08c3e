// The widget class of intake_phone_otp_dialog.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_otp_dialog.h"
#include "tavrolinde_mobile/src/state/trade_in_phone_otp.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class Clock;
class Timer;
class TimerFactory;

class PhoneOtpDialog final : public QWidget {
  Q_OBJECT

 public:
  // `close` ends the dialog with a verification time; `phone` is shown and sent exactly as given.
  PhoneOtpDialog(TradeInPhoneProof proof, QString phone, const Clock &clock, TimerFactory &timers,
                 std::function<void(qint64)> close, QWidget *parent = nullptr);
  ~PhoneOtpDialog() override;

  // Send (also Resend) and Verify; each does nothing while either runs.
  QCoro::Task<void> send();
  QCoro::Task<void> verify();

  bool isSending() const { return sending_; }
  bool isVerifying() const { return verifying_; }
  bool codeSent() const { return sent_; }
  qint64 secondsLeft() const { return secondsLeft_; }
  const std::optional<TradeInPhoneOtpError> &error() const { return error_; }

 private:
  void startCountdown(qint64 seconds);
  void stopCountdown();
  void refresh();
  QString errorText() const;
  qint64 nowSeconds() const;

  TradeInPhoneProof proof_;
  QString phone_;
  const Clock &clock_;
  TimerFactory &timers_;
  std::function<void(qint64)> close_;
  bool bengali_ = false;

  bool sending_ = false;
  bool verifying_ = false;
  bool sent_ = false;
  bool lastWasVerify_ = false;
  std::optional<QString> delivery_;
  qint64 secondsLeft_ = 0;
  std::unique_ptr<Timer> countdown_;
  std::optional<TradeInPhoneOtpError> error_;

  QLabel *header_ = nullptr;
  QLabel *logOnlyNote_ = nullptr;
  QLabel *failedNote_ = nullptr;
  QLineEdit *code_ = nullptr;
  QLabel *errorLine_ = nullptr;
  QPushButton *resend_ = nullptr;
  QPushButton *verifyButton_ = nullptr;
};

}  // namespace tavro
