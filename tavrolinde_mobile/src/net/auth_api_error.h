// The closed family of failures of the API client. Feature clients map these into families of their own;
// screens turn them into one sentence with humanErrorText.
#pragma once

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace tavro {

enum class AuthApiErrorKind {
  validation,    // a refusal with a code: "ok" false, a 4xx with a JSON body, the two-factor codes
  server,        // an error status (or a 2xx that is not a JSON object), with the status and maybe a code
  unauthorized,  // a 401 without a JSON body, or a session code
  timeout,       // connect, send, receive or response time-out
  network,       // connection failure, bad certificate, unexpected exception
  cancelled,     // the caller cancelled; a kind of network error
};

class AuthApiError {
 public:
  static AuthApiError validation(QString code, QString message,
                                 std::optional<nlohmann::ordered_json> details = std::nullopt) {
    AuthApiError e(AuthApiErrorKind::validation, std::move(message));
    e.code_ = std::move(code);
    e.details_ = std::move(details);
    return e;
  }
  static AuthApiError server(int status, std::optional<QString> code, QString message) {
    AuthApiError e(AuthApiErrorKind::server, std::move(message));
    e.status_ = status;
    e.code_ = std::move(code);
    return e;
  }
  static AuthApiError unauthorized(QString message) {
    return AuthApiError(AuthApiErrorKind::unauthorized, std::move(message));
  }
  static AuthApiError timeout(QString message) { return AuthApiError(AuthApiErrorKind::timeout, std::move(message)); }
  static AuthApiError network(QString message) { return AuthApiError(AuthApiErrorKind::network, std::move(message)); }
  static AuthApiError cancelled(QString message) {
    return AuthApiError(AuthApiErrorKind::cancelled, std::move(message));
  }

  AuthApiErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // The wire code of a validation error (always set) or a server error (when the body had one).
  const std::optional<QString> &code() const { return code_; }
  // Validation errors only: the body's "details" object, when it had one.
  const std::optional<nlohmann::ordered_json> &details() const { return details_; }
  // Server errors only: the HTTP status.
  int status() const { return status_; }

  bool isValidation() const { return kind_ == AuthApiErrorKind::validation; }
  bool isServer() const { return kind_ == AuthApiErrorKind::server; }
  bool isUnauthorized() const { return kind_ == AuthApiErrorKind::unauthorized; }
  bool isTimeout() const { return kind_ == AuthApiErrorKind::timeout; }
  // Every test for a network error also accepts a cancelled request.
  bool isNetwork() const { return kind_ == AuthApiErrorKind::network || kind_ == AuthApiErrorKind::cancelled; }
  bool isCancelled() const { return kind_ == AuthApiErrorKind::cancelled; }
  // A network error of a request that never reached the server on any attempt (the connection was refused, the
  // host unknown): nothing it asked for can have been done.
  bool neverSent() const { return neverSent_; }
  AuthApiError asNeverSent() const {
    AuthApiError e = *this;
    e.neverSent_ = kind_ == AuthApiErrorKind::network;
    return e;
  }

  // The class name the error texts match on: "AuthValidationError", "AuthServerError", ...
  QString typeName() const {
    switch (kind_) {
      case AuthApiErrorKind::validation: return QStringLiteral("AuthValidationError");
      case AuthApiErrorKind::server: return QStringLiteral("AuthServerError");
      case AuthApiErrorKind::unauthorized: return QStringLiteral("AuthUnauthorizedError");
      case AuthApiErrorKind::timeout: return QStringLiteral("AuthTimeoutError");
      case AuthApiErrorKind::network: return QStringLiteral("AuthNetworkError");
      case AuthApiErrorKind::cancelled: return QStringLiteral("AuthCancelledError");
    }
    return QStringLiteral("AuthApiError");
  }

  bool operator==(const AuthApiError &other) const {
    return kind_ == other.kind_ && message_ == other.message_ && code_ == other.code_ &&
           details_ == other.details_ && status_ == other.status_;
  }

 private:
  AuthApiError(AuthApiErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  AuthApiErrorKind kind_;
  QString message_;
  std::optional<QString> code_;
  std::optional<nlohmann::ordered_json> details_;
  int status_ = 0;
  bool neverSent_ = false;
};

}  // namespace tavro
