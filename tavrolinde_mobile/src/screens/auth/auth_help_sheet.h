// The signed-out help sheet: the support team's published phone and WhatsApp numbers, and a short form that
// files a support request without an account.
#pragma once

#include "tavrolinde_mobile/src/net/support_contact.h"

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

// The wait of a rate limit in whole minutes, rounded up and held between 1 and 999.
qint64 supportRetryMinutes(qint64 seconds);
// "tel:" and the number's digits, with its leading "+" when it has one; none without a digit.
std::optional<QUrl> supportTelUrl(const QString &phone);
// WhatsApp's chat link: the number in "8801" form when it normalises, else its digits; none without a digit.
std::optional<QUrl> supportWhatsAppUrl(const QString &number);

class AuthHelpSheet final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxMessage = 4000;
  static constexpr int kWarnFrom = 3600;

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
  QString openingSlug_;
  std::function<void()> close_;
  QString kind_ = QStringLiteral("signin");
  SupportContact contact_;
  bool sending_ = false;
  bool submitted_ = false;
  std::optional<QString> error_;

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

// Opens the sheet (a dialog from 900 pixels of window width, else a bottom sheet) and completes when it is
// closed.
QCoro::Task<void> showAuthHelpSheet(ProviderContainer &container, QWidget *context, QString businessType, QString slug);

}  // namespace tavro
