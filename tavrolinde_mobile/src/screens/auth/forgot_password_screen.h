// "/forgot-password": the workspace slug and the account's e-mail address, sent to ask for a reset link.
// The server answers alike whether or not the account exists and may say how many requests are left.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class AuthTitleBar;
class PremiumAuthField;
class PrimaryAuthButton;
class ProviderContainer;
class Router;

class ForgotPasswordScreen final : public QWidget {
 public:
  ForgotPasswordScreen(ProviderContainer &container, Router &router, std::optional<QString> slug,
                       QWidget *parent = nullptr);

  bool isSending() const { return sending_; }
  bool canSend() const;
  const std::optional<QString> &errorText() const { return error_; }

 private:
  QCoro::Task<void> submit();
  void back();
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool sending_ = false;
  bool emailValid_ = false;
  std::optional<QString> error_;
  bool succeeded_ = false;
  std::optional<qint64> limit_;
  std::optional<qint64> remaining_;

  AuthTitleBar *bar_;
  QLabel *heading_;
  QLabel *lead_;
  PremiumAuthField *slug_;
  PremiumAuthField *email_;
  PrimaryAuthButton *send_;
  QLabel *budget_;
  QPushButton *backLink_;
};

}  // namespace tavro
