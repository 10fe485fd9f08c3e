// The shop's own online payment gateways as the server keeps them (enabled, test or live system, whether
// credentials are stored, the public merchant identifier), the credentials a save sends and its errors.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

struct PaymentGatewayConfig {
  QString provider;
  bool enabled = false;
  // "live" or "sandbox".
  QString mode = QStringLiteral("sandbox");
  bool configured = false;
  // The public merchant identifier of bKash or Nagad (not a secret).
  std::optional<QString> merchantId;

  // Disabled, "sandbox", not configured, no merchant identifier.
  static PaymentGatewayConfig empty(const QString &provider);
  // `provider` stands in when the object names none; "live" only when written exactly so; a blank
  // merchant identifier is none.
  static PaymentGatewayConfig fromJson(const QString &provider, const Json &object);

  bool operator==(const PaymentGatewayConfig &) const = default;
};

struct PaymentGatewayConfigList {
  // In the server's order.
  QList<PaymentGatewayConfig> configs;

  // The entries of "providers" that name a gateway; the others are skipped.
  static PaymentGatewayConfigList fromJson(const Json &data);
  // The first state of that gateway, or its empty state when the server listed none.
  PaymentGatewayConfig forProvider(const QString &provider) const;

  bool operator==(const PaymentGatewayConfigList &) const = default;
};

enum class PaymentGatewayConfigErrorKind { validation, server, unauthorized, network };

// Validation refusals the settings screen tells apart by code: "pin_invalid", "merchant_id_claimed",
// "invalid_credentials", "forbidden".
struct PaymentGatewayConfigError {
  PaymentGatewayConfigErrorKind kind = PaymentGatewayConfigErrorKind::server;
  QString message;
  // Validation refusals only.
  QString code;

  // "PaymentGatewayConfigValidationError", "…ServerError", "…UnauthorizedError", "…NetworkError".
  QString typeName() const;
  bool operator==(const PaymentGatewayConfigError &) const = default;
};

// The value provider's failure when the gateways cannot be read.
class PaymentGatewayConfigLoadException : public std::runtime_error {
 public:
  explicit PaymentGatewayConfigLoadException(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// The credential fields of one gateway, in the order the settings screen asks for them.
using PaymentGatewayCredentials = QList<std::pair<QString, QString>>;

}  // namespace tavro
