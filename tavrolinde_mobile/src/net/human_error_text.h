// Failures as users read them: one sentence in English or Bengali for any error a screen may hold, the
// server's wire codes with their texts, the explanation of permission refusals, and the three small
// classifiers used beside the text (the kind of a raw transport failure, which button to offer, and whether
// to suggest contacting support).
//
// Screens hold errors of many families: the API client's AuthApiError, raw failures of the HTTP transport
// (code that sends through it directly), a bare wire code, and the closed error families of the feature
// clients and repositories. ErrorValue carries any of them; a family is recognised by its typeName() and,
// when it has them, its code() and message() members.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace error_value_detail {

// A member that reads as text: a QString, or an optional one.
template <class V>
std::optional<QString> asText(const V &value) {
  using D = std::decay_t<V>;
  if constexpr (std::is_convertible_v<const D &, QString>) {
    return QString(value);
  } else if constexpr (requires {
                         value.has_value();
                         *value;
                       } &&
                       std::is_convertible_v<decltype(*value), QString>) {
    if (!value.has_value()) return std::nullopt;
    return QString(*value);
  } else {
    return std::nullopt;
  }
}

template <class E>
std::optional<QString> codeOf(const E &error) {
  if constexpr (requires { error.code(); }) {
    return asText(error.code());
  } else {
    return std::nullopt;
  }
}

template <class E>
std::optional<QString> messageOf(const E &error) {
  if constexpr (requires { error.message(); }) {
    return asText(error.message());
  } else {
    return std::nullopt;
  }
}

}  // namespace error_value_detail

// An error family of a feature client or repository: it names its class.
template <class E>
concept NamedErrorFamily = requires(const E &error) {
  { error.typeName() } -> std::convertible_to<QString>;
}
&&!std::is_same_v<std::decay_t<E>, AuthApiError>;

class ErrorValue {
 public:
  enum class Kind {
    none,
    authApi,    // an AuthApiError
    transport,  // a raw failure of the HTTP transport, or an error status it answered with
    text,       // a bare text, read as a wire code
    family,     // any other error family, known by its class name
  };

  // No error.
  ErrorValue() = default;
  ErrorValue(std::nullopt_t) {}
  ErrorValue(const AuthApiError &error) : kind_(Kind::authApi), auth_(error) {}
  ErrorValue(const HttpFailure &failure) : kind_(Kind::transport), transport_(failure) {}
  ErrorValue(const QString &text) : kind_(Kind::text), text_(text) {}
  ErrorValue(const char *text) : kind_(Kind::text), text_(QString::fromUtf8(text)) {}

  // Any family with typeName(); its code() and message() are read when it has them (a QString or an
  // optional QString). Reading a member that throws counts as not having it.
  template <NamedErrorFamily E>
  ErrorValue(const E &error) : kind_(Kind::family) {
    try {
      typeName_ = QString(error.typeName());
    } catch (...) {
    }
    try {
      code_ = error_value_detail::codeOf(error);
    } catch (...) {
    }
    try {
      message_ = error_value_detail::messageOf(error);
    } catch (...) {
    }
  }
  template <NamedErrorFamily E>
  ErrorValue(const std::optional<E> &error) : ErrorValue(error ? ErrorValue(*error) : ErrorValue()) {}

  // A family spelled out: its class name and, when it has them, its code and message.
  static ErrorValue family(QString typeName, std::optional<QString> code = std::nullopt,
                           std::optional<QString> message = std::nullopt);
  // The transport's answer with an error status, for code that sends through the transport directly.
  static ErrorValue errorStatus(int status);

  Kind kind() const { return kind_; }
  bool isNone() const { return kind_ == Kind::none; }
  const std::optional<AuthApiError> &authApi() const { return auth_; }
  const std::optional<HttpFailure> &transportFailure() const { return transport_; }
  // The status of an error answer of the transport; 0 for a failure without an answer.
  int transportStatus() const { return transportStatus_; }
  const QString &text() const { return text_; }
  // The class name: the AuthApiError's, the family's; empty for the other kinds.
  QString typeName() const;
  // A family's own code and message members (as read, possibly empty texts).
  const std::optional<QString> &familyCode() const { return code_; }
  const std::optional<QString> &familyMessage() const { return message_; }

 private:
  Kind kind_ = Kind::none;
  std::optional<AuthApiError> auth_;
  std::optional<HttpFailure> transport_;
  int transportStatus_ = 0;
  QString text_;
  QString typeName_;
  std::optional<QString> code_;
  std::optional<QString> message_;
};

// The kind of a raw transport failure.
enum class ApiFailureKind { timeout, offline, server, cancelled, unknown };

// What a failure screen offers, in this order.
enum class ErrorAction { signIn, retry, none };

// The sentence to show for any error (or none) in English or Bengali. Never fails, never empty, and never
// shows a raw wire code.
QString humanErrorText(const ErrorValue &error, bool bn);

// The server code an error carries: an AuthValidationError's or AuthServerError's code, a family's
// non-empty code member; none otherwise.
std::optional<QString> errorWireCode(const ErrorValue &error);

// The explanation of a permission refusal from its details (or, without details, its message); none when
// nothing specific can be said.
std::optional<QString> forbiddenText(bool bn, const std::optional<QString> &message,
                                     const std::optional<Json> &details = std::nullopt);

// The server writes the sentence of two refusals itself ("product_not_stock_tracked",
// "service_switch_blocked"): the message in English, the details' "message_bn" in Bengali. None for other
// codes, or when the text is blank.
std::optional<QString> writtenRefusalText(bool bn, const QString &code, const std::optional<Json> &details,
                                          const std::optional<QString> &message);

// The wire-code table: the text for a code, or none for a code no row names. The diagnostics screen also
// passes outbox reject codes here.
std::optional<QString> textForKey(const QString &code, bool bn);

// The type-name rules: the text for an error class name, or none.
std::optional<QString> textForTypeName(const QString &typeName, bool bn);

// The message of an error value when it has a non-empty one.
std::optional<QString> duckMessage(const ErrorValue &error);

ApiFailureKind classifyTransportError(const ErrorValue &error);
ErrorAction errorActionFor(const ErrorValue &error);
bool shouldOfferSupport(const ErrorValue &error);

// The table as data, for checks over every row.
struct WireCodeTextRow {
  enum class Match { suffix, prefix, exact };
  Match match;
  QStringList codes;  // one pattern for the suffix and prefix rows
  QString en;
  QString bn;
};
const QList<WireCodeTextRow> &wireCodeTextRows();

}  // namespace tavro
