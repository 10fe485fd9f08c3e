// One row of send actions for a document about a supplier (the account statement, a payment voucher):
// WhatsApp from this device with the document's private link, SMS or e-mail composed by the server, and
// Copy link. The server keeps the document; the row never sends figures itself.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_account_state.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

// The texts that differ per document.
struct SupplierDocCopy {
  QString leadEn;
  QString leadBn;
  QString captionEn;
  QString captionBn;
  QString cooldownEn;
  QString cooldownBn;
};

SupplierDocCopy supplierStatementCopy();
SupplierDocCopy supplierVoucherCopy();

// The lead line, then `extraLines`, then the link, one a line.
QString supplierDocWhatsAppMessage(const QString &lead, const QStringList &extraLines, const QString &link);
// The click-to-chat address: to the Bangladeshi mobile number, else without a number.
QString supplierDocWhatsAppUrl(const std::optional<QString> &phone, const QString &message);
// The words for a refused send by its code; "send_cooldown" is the document's own.
QString supplierDocRefusalText(const std::optional<QString> &code, const SupplierDocCopy &copy, bool bengali);

class SendSupplierDocActions final : public QWidget {
  Q_OBJECT

 public:
  SendSupplierDocActions(ProviderContainer &container, const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> &share,
                         QString documentId, SupplierDocCopy copy, QString keyPrefix, std::optional<QString> phone,
                         std::optional<QString> email, QStringList extraLines = {}, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  void copyLink();
  void sendWhatsApp();
  void sendSms();
  void sendEmail();

 private:
  void refresh();
  void guarded(QCoro::Task<void> (SendSupplierDocActions::*action)());
  QCoro::Task<void> runCopy();
  QCoro::Task<void> runWhatsApp();
  QCoro::Task<void> runSms();
  QCoro::Task<void> runEmail();
  QCoro::Task<void> runSend(QString channel);
  std::shared_ptr<SupplierDocShare> share() const;

  ProviderContainer &container_;
  const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> &shareFamily_;
  QString documentId_;
  SupplierDocCopy copy_;
  QString keyPrefix_;
  std::optional<QString> phone_;
  std::optional<QString> email_;
  QStringList extraLines_;
  bool bn_ = false;
  bool busy_ = false;
  QWidget *content_ = nullptr;
  QPushButton *whatsApp_ = nullptr;
  QPushButton *sms_ = nullptr;
  QPushButton *mail_ = nullptr;
  QPushButton *copyButton_ = nullptr;
  QLabel *noPhone_ = nullptr;
  QLabel *noEmail_ = nullptr;
  QLabel *quota_ = nullptr;
};

}  // namespace tavro
