// A courier's settings as the server keeps them for the workspace (whether it is enabled, whether working
// credentials are held, the credential fields with their masked values) and the errors of reading and saving
// them. No error text holds a credential value.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

using CourierCredentials = QList<std::pair<QString, QString>>;

struct CourierConfig {
  bool enabled = false;     // only a JSON true
  bool configured = false;  // only a JSON true
  CourierCredentials credentials;

  // Not enabled, not configured, no credentials: a provider that has none.
  static CourierConfig empty() { return CourierConfig{}; }
  static CourierConfig fromJson(const Json &object);
  bool operator==(const CourierConfig &) const = default;
};

enum class CourierConfigErrorKind { validation, server, unauthorized, network };

class CourierConfigError {
 public:
  static CourierConfigError fromApiError(const AuthApiError &error);

  CourierConfigErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The refusal's code (validation only).
  const std::optional<QString> &code() const { return code_; }
  // "CourierConfigValidationError", "CourierConfigServerError", "CourierConfigUnauthorizedError",
  // "CourierConfigNetworkError".
  QString typeName() const;
  bool operator==(const CourierConfigError &) const = default;

 private:
  CourierConfigError(CourierConfigErrorKind kind, QString message, std::optional<QString> code = std::nullopt)
      : kind_(kind), message_(std::move(message)), code_(std::move(code)) {}
  CourierConfigErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
};

// The error with which courierConfigProvider fails: the message of the failed load.
class CourierConfigLoadException : public std::runtime_error {
 public:
  explicit CourierConfigLoadException(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

}  // namespace tavro
