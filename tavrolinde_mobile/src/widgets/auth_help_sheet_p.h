// The widgets behind auth_help_sheet.h (AuthHelpSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/net/support_contact.h"
#include "tavrolinde_mobile/src/widgets/auth_help_sheet.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace tavro {

class PrimaryAuthButton;
class ProviderContainer;
class WorkspaceDomainPreview;

// Holds the form's state next to the widgets that show it. The accessors only read; changes come
// from user input and the two coroutines.
class AuthHelpSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxMessage = 4000;
  // Nine tenths of the cap: the warning starts with 400 characters left.
  static constexpr int kWarnFrom = 3600;

  // close is called without a null test, so it must hold a function. container is kept by
  // reference and must outlive the widget.
  AuthHelpSheet(ProviderContainer &container, QString businessType, QString slug, bool dialog,
                std::function<void()> close, QWidget *parent = nullptr);

  bool canSubmit() const;
  bool isSubmitted() const { return submitted_; }
  const std::optional<QString> &error() const { return error_; }
  const SupportContact &contact() const { return contact_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QCoro::Task<void> fetchContact();
  QCoro::Task<void> submit();
  void showContact();
  void refresh();

  ProviderContainer &container_;
  QString businessType_;
  // Stays as given at opening, while slug_ holds what the user has edited.
  QString openingSlug_;
  std::function<void()> close_;
  QString kind_ = QStringLiteral("signin");
  SupportContact contact_;
  bool sending_ = false;
  bool submitted_ = false;
  // Empty means that no error box is shown; each accepted submit() clears it first.
  std::optional<QString> error_;

  // These pointers stay unset until the constructor assigns them, and Qt's parent tree owns the
  // widgets.
  QStackedWidget *pages_;
  QWidget *contactCard_;
  QPushButton *callButton_;
  QPushButton *whatsAppButton_;
  QLabel *hours_;
  QList<QPushButton *> reasons_;
  QLineEdit *slug_;
  WorkspaceDomainPreview *preview_;
  QLineEdit *email_;
  QLineEdit *phone_;
  QPlainTextEdit *message_;
  QLabel *counter_;
  QLabel *errorBox_;
  PrimaryAuthButton *send_;
};

}  // namespace tavro
