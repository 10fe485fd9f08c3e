// The widget class of two_factor_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/security/two_factor_screen.h"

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
class Router;

class TwoFactorScreen final : public QWidget {
 public:
  // With a router that can go back, the header has a back arrow, as every settings page does.
  TwoFactorScreen(ProviderContainer &container, QWidget *parent = nullptr, Router *router = nullptr);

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
