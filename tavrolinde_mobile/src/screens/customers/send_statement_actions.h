// Sends a customer the live statement of what they owe: by WhatsApp from this device (a bilingual message
// with the due and the statement link), or by SMS or e-mail composed and sent by the server, with the
// hourly invoice-email budget under the buttons. Shows nothing while signed out.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

// The WhatsApp message, always in both languages; without a known due it names none (the live statement
// tells it).
QString statementWhatsAppMessage(std::optional<qint64> dueMinor, std::optional<qint64> paidMinor, const QString &link);

class SendStatementActions final : public QWidget {
 public:
  SendStatementActions(ProviderContainer &container, QString customerId, std::optional<qint64> dueMinor,
                       std::optional<QString> phone, std::optional<QString> email,
                       std::optional<qint64> paidMinor = std::nullopt, QWidget *parent = nullptr);

 private:
  void refreshView();
  void guarded(QCoro::Task<void> (SendStatementActions::*action)());
  QCoro::Task<void> sendSms();
  QCoro::Task<void> sendEmail();
  QCoro::Task<void> sendChannel(QString channel);
  QCoro::Task<void> sendWhatsApp();

  ProviderContainer &container_;
  QString customerId_;
  std::optional<qint64> dueMinor_;
  std::optional<QString> phone_;
  std::optional<QString> email_;
  std::optional<qint64> paidMinor_;
  bool bn_ = false;
  bool busy_ = false;
  QWidget *buttons_;
  QPushButton *whatsApp_;
  QPushButton *sms_;
  QPushButton *mail_;
  QLabel *quota_;
};

}  // namespace tavro
