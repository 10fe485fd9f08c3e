// "/home/settings/two-factor": the signed-in user turns authenticator-app codes on or off for their own
// account. Enrolment shows the server's secret and its otpauth link as plain, copyable text (no QR code),
// then takes the app's first code and, when the server wants it, the account password. Turning it off takes
// the current code and a confirmation. Every call goes through the active workspace's two-factor client;
// everything else is this page's own state.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class PasswordTextField;
class AuthApiError;

// A text the page shows in both languages (a server's message is the same in both).
struct TwoFactorWords {
  QString en;
  QString bn;
};

// Exactly six characters, each '0' to '9'.
bool isSixDigitCode(const QString &text);

class TwoFactorScreen final : public QWidget {
 public:
  TwoFactorScreen(ProviderContainer &container, QWidget *parent = nullptr);

  // Loads the status again (also the error panel's Retry).
  QCoro::Task<void> loadStatus();
  QCoro::Task<void> startEnroll();
  QCoro::Task<void> confirmEnroll();
  QCoro::Task<void> disable();
  // True while an init, enable or disable request runs.
  bool isBusy() const { return busy_; }

 private:
  QCoro::Task<bool> confirmDisable();
  void copy(const QString &text, const QString &notice);
  static TwoFactorWords wrongCodeCopy();
  void render();
  QWidget *statusCard(QWidget *parent);
  QWidget *enableSection(QWidget *parent);
  QWidget *enrollSection(QWidget *parent);
  QWidget *disableSection(QWidget *parent);
  void submitCode();

  ProviderContainer &container_;
  std::optional<bool> enabled_;
  std::optional<QString> loadError_;
  std::optional<QString> pendingSecret_;
  std::optional<QString> pendingLink_;
  bool busy_ = false;
  std::optional<TwoFactorWords> inlineError_;

  QVBoxLayout *body_;
  QWidget *content_ = nullptr;
  // Kept across renders so that typed text survives a change of state.
  QWidget *codeBox_;
  QLineEdit *code_;
  PasswordTextField *password_;
};

}  // namespace tavro
