// The widget class of forgot_password_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen.h"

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

// The members up to remaining_ are the state; the pointers after them are child widgets that
// refresh fills from it.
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

  // Held as a plain reference, so the container must outlive the screen.
  ProviderContainer &container_;
  // Turns null when the router is destroyed, which back checks for.
  QPointer<Router> router_;
  bool sending_ = false;
  // The last verdict on the e-mail text, kept to notice when it flips; false fits the empty field.
  bool emailValid_ = false;
  std::optional<QString> error_;
  bool succeeded_ = false;
  // The budget from the latest successful answer, unset when it gave none.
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
