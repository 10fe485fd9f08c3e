// "Delete account": the owner schedules the deletion of the whole business account. The page warns, asks
// for the shop's slug and the password, asks once more, sends one request and on success says what happens
// next and signs out. Only the owner gets the form. Leaving while the request runs drops its outcome.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/intent_key.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;

// The text shown under the password field for a refused request.
QString deleteAccountErrorText(const AuthApiError &error, bool bn);

class DeleteAccountScreen final : public QWidget {
  Q_OBJECT
 public:
  DeleteAccountScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  bool busy() const { return busy_; }

 private:
  void applyGate();
  QWidget *makeHeader(bool bn);
  QWidget *buildForm(bool bn);
  QString workspaceSlug() const;
  void refreshForm();
  QCoro::Task<void> confirmAndDelete();
  QCoro::Task<void> submit();
  QCoro::Task<void> showScheduled(QString privacyEmail);

  ProviderContainer &container_;
  QPointer<Router> router_;
  QVBoxLayout *bodyHost_ = nullptr;
  QWidget *header_ = nullptr;
  QPointer<QWidget> body_;
  std::optional<bool> allowed_;
  QLineEdit *slug_ = nullptr;
  QLabel *slugHint_ = nullptr;
  QLineEdit *password_ = nullptr;
  QToolButton *eye_ = nullptr;
  QLabel *passwordError_ = nullptr;
  QPushButton *submit_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  bool busy_ = false;
  // The deletion this opening of the page asks for: kept while an answer is unknown, renewed after one.
  IntentKey deleteIntent_ = IntentKey::fresh();
  bool passwordHidden_ = true;
  std::optional<QString> errorText_;
};

}  // namespace tavro
