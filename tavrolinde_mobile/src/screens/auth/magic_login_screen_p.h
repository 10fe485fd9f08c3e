// The widget class of magic_login_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/auth/magic_login_screen.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tavro {

class PrimaryAuthButton;
class ProviderContainer;
class Router;

class MagicLoginScreen final : public QWidget {
 public:
  enum class Phase { missing, consuming, confirm, twoFactor, invalid, error, done };

  MagicLoginScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
  ~MagicLoginScreen() override;

  Phase phase() const { return phase_; }
  bool isBusy() const { return busy_; }
  // The workspace the link is redeemed for, once resolved.
  const std::optional<QString> &targetSlug() const { return slug_; }

 private:
  QCoro::Task<void> start();
  // The press: the workspace becomes active, then the token is redeemed.
  QCoro::Task<void> signIn();
  QCoro::Task<void> consume(std::optional<QString> code);
  void submitTotp();
  // After a refusal or on leaving without a session: the workspace active before the press comes back.
  void restoreEarlierWorkspace();
  void leave();
  void setPhase(Phase phase);
  void refresh();
  QWidget *buildMessage(const char *key, const QString &icon, QLabel **title, QLabel **body, QPushButton **button);

  ProviderContainer &container_;
  QPointer<Router> router_;
  Phase phase_ = Phase::consuming;
  bool busy_ = false;
  QString error_;
  // The workspace a link was refused for, as its own error: told in the language in force at each refresh.
  std::optional<QString> otherWorkspace_;
  std::optional<QString> token_;
  std::optional<QString> slug_;
  QString workspaceName_;
  // Set by the press when it changed the active workspace: the slug active before it (none: none was).
  std::optional<std::optional<QString>> earlier_;

  QToolButton *close_;
  QStackedWidget *views_;
  QLabel *busyText_;
  QLabel *confirmTitle_;
  QLabel *confirmName_;
  QLabel *confirmSlug_;
  PrimaryAuthButton *confirmButton_;
  QLabel *totpTitle_;
  QLabel *totpBody_;
  QLineEdit *code_;
  QLabel *codeError_;
  PrimaryAuthButton *verify_;
  QLabel *invalidTitle_;
  QLabel *invalidBody_;
  QPushButton *invalidButton_;
  QLabel *missingTitle_;
  QLabel *missingBody_;
  QPushButton *missingButton_;
  QLabel *errorTitle_;
  QLabel *errorBody_;
  QPushButton *errorButton_;
};

}  // namespace tavro
