// Two buttons that send the receipt of a completed sale: "Email receipt" asks the server to e-mail the
// invoice to an address the cashier confirms (the sale must have reached the server), "WhatsApp receipt"
// opens a chat with the customer carrying the plain-text receipt and, when known, the live invoice link.
// Each look-up waits at most 4 seconds.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

// An asynchronous look-up of a text (a server id, a link), none when unknown.
using TextResolver = std::function<QCoro::Task<std::optional<QString>>()>;

class EmailReceiptButton final : public QWidget {
 public:
  EmailReceiptButton(ProviderContainer &container, TextResolver serverId, std::optional<QString> suggestedEmail,
                     bool compact, QWidget *parent = nullptr);

 private:
  void refresh();
  QCoro::Task<void> onPressed();

  ProviderContainer &container_;
  TextResolver serverId_;
  std::optional<QString> suggestedEmail_;
  bool bn_ = false;
  QPushButton *button_;
  QLabel *quota_;
};

struct WhatsAppReceiptInput {
  QString shopName;
  QString saleNo;
  Cart cart;
  QList<Payment> payments;
  QDateTime createdAt;
  QString languageCode;
  bool isPharmacy = false;
  std::optional<QString> customerPhone;
  // May be absent.
  TextResolver invoiceLink;
  std::optional<qint64> khataBalanceAfterMinor;
  std::optional<QString> khataAsOf;
};

class WhatsAppReceiptButton final : public QWidget {
  Q_OBJECT

 public:
  WhatsAppReceiptButton(ProviderContainer &container, WhatsAppReceiptInput input, bool compact,
                        QWidget *parent = nullptr);

  // The message for the chat, with the link when there is one.
  QString receiptText(const std::optional<QString> &link) const;

 private:
  QCoro::Task<void> onPressed();

  ProviderContainer &container_;
  WhatsAppReceiptInput input_;
  bool bn_ = false;
};

QCoro::Task<std::optional<QString>> promptForPhone(QWidget *context);

}  // namespace tavro
