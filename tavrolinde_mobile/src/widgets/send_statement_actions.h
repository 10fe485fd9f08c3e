// Sends a customer the live statement of what they owe: by WhatsApp from this device (a bilingual message
// with the due and the statement link), or by SMS or e-mail composed and sent by the server, with the
// hourly invoice-email budget under the buttons. Shows nothing while signed out.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The WhatsApp message, always in both languages; without a known due it names none (the live statement
// tells it).
QString statementWhatsAppMessage(std::optional<qint64> dueMinor, std::optional<qint64> paidMinor, const QString &link);

// The three send buttons and the quota line, for a customer page, the collect-due sheet or the receipt.
QWidget *makeSendStatementActions(ProviderContainer &container, QString customerId, std::optional<qint64> dueMinor,
                                  std::optional<QString> phone, std::optional<QString> email,
                                  std::optional<qint64> paidMinor = std::nullopt, QWidget *parent = nullptr);

}  // namespace tavro
