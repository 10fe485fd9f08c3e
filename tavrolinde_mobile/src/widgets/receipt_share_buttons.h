// Two buttons that send the receipt of a completed sale: "Email receipt" asks the server to e-mail the
// invoice to an address the cashier confirms (the sale must have reached the server), "WhatsApp receipt"
// opens a chat with the customer carrying the plain-text receipt and, when known, the live invoice link.
// Each look-up waits at most 4 seconds.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// An asynchronous look-up of a text (a server id, a link), none when unknown.
using TextResolver = std::function<QCoro::Task<std::optional<QString>>()>;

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

// The two buttons, as the sale's pages place them; `compact` draws them small, for a banner.
QWidget *makeEmailReceiptButton(ProviderContainer &container, TextResolver serverId, std::optional<QString> suggestedEmail,
                                bool compact, QWidget *parent = nullptr);
QWidget *makeWhatsAppReceiptButton(ProviderContainer &container, WhatsAppReceiptInput input, bool compact,
                                   QWidget *parent = nullptr);

QCoro::Task<std::optional<QString>> promptForPhone(QWidget *context);

}  // namespace tavro
