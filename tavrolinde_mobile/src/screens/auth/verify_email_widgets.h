// The outcome of an e-mail verification link on the sign-in card, and the button that asks the server to
// send the verification e-mail again (with the server's cooldown and the resends left).
#pragma once

#include "tavrolinde_mobile/src/deeplink/deep_links.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavro {

class ProviderContainer;
class Timer;

class VerifyEmailBanner final : public QWidget {
  Q_OBJECT

 public:
  VerifyEmailBanner(std::function<void()> onDismiss, QWidget *parent = nullptr);
  void setStatus(VerifyStatus status);
  QString text() const;

 private:
  bool ok_ = true;
  QLabel *icon_;
  QLabel *text_;
  QToolButton *close_;
};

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
  std::unique_ptr<Timer> timer_;
  std::optional<std::pair<qint64, qint64>> budget_;  // remaining, limit
  std::optional<QString> message_;
  bool messageIsError_ = false;
  QPushButton *button_;
  QLabel *budgetLine_;
  QLabel *messageLine_;
};

}  // namespace tavro
