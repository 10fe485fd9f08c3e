// The widgets behind delete_account_screen.h (DeleteAccountScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/delete_account_screen.h"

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
