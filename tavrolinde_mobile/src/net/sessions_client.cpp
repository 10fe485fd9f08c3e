/*
 * Lists login sessions and revokes one of them or the others through the auth endpoints, giving
 * failures back as SessionsError. Each call first maps an API error with fromAuthError and then
 * reads the reply inside a try block, because the field readers throw on a value of the wrong
 * type; unexpected turns that exception into an error of the network kind. The client keeps no
 * session data between calls.
 */
#include "tavrolinde_mobile/src/net/sessions_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <QTimeZone>

#include <exception>

namespace tavro {

namespace sessions_client_detail {

// Only a validation error keeps its code. Timeout, network and cancelled all become the network
// kind, so afterwards only the message can tell them apart.
SessionsError fromAuthError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return SessionsError{SessionsErrorKind::validation, error.message(), error.code().value_or(QString())};
    case AuthApiErrorKind::server: return SessionsError{SessionsErrorKind::server, error.message(), {}};
    case AuthApiErrorKind::unauthorized: return SessionsError{SessionsErrorKind::unauthorized, error.message(), {}};
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return SessionsError{SessionsErrorKind::network, error.message(), {}};
}

SessionsError unexpected(const std::exception &e) {
  return SessionsError{SessionsErrorKind::network, QStringLiteral("Unexpected: ") + QString::fromUtf8(e.what()), {}};
}

// Text that cannot be parsed gives none and not an error, which lets fromJson fall back.
// "2024-05-01T10:00:00+02:00" becomes 08:00 UTC; Qt reads a text without an offset as local time.
std::optional<QDateTime> isoTime(const std::optional<QString> &text) {
  if (!text || text->isEmpty()) return std::nullopt;
  QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at.toUTC();
}

}  // namespace sessions_client_detail

using namespace sessions_client_detail;

QString SessionsError::typeName() const {
  switch (kind) {
    case SessionsErrorKind::validation: return QStringLiteral("SessionsValidationError");
    case SessionsErrorKind::server: return QStringLiteral("SessionsServerError");
    case SessionsErrorKind::unauthorized: return QStringLiteral("SessionsUnauthorizedError");
    case SessionsErrorKind::network: return QStringLiteral("SessionsNetworkError");
  }
  return QStringLiteral("SessionsError");
}

OperatorSession OperatorSession::fromJson(const Json &object) {
  // Checked for its type only; the session does not keep it.
  checkWireNumber(object, "exp");
  OperatorSession session;
  // This number is also what revokeSession sends to name a session. 0 stands for a missing one.
  session.iat = wireWholeNumber(object, "iat").value_or(0);
  session.ip = wireText(object, "ip");
  session.userAgent = wireText(object, "user_agent");
  session.createdAt = isoTime(wireText(object, "created_at"));
  // Steps in when "created_at" is missing or unreadable: 1700000000 gives 2023-11-14 22:13:20 UTC.
  // The lower bound keeps a missing "iat" from showing as 1970.
  if (!session.createdAt && session.iat >= 1) {
    session.createdAt = QDateTime::fromSecsSinceEpoch(session.iat, QTimeZone::utc());
  }
  session.refreshedAt = isoTime(wireText(object, "refreshed_at"));
  session.current = wireBool(object, "current").value_or(false);
  return session;
}

QCoro::Task<SessionsResult<QList<OperatorSession>>> SessionsClient::listSessions() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/auth/sessions"));
  if (answer.isErr()) co_return Err(fromAuthError(answer.error()));
  try {
    QList<OperatorSession> sessions;
    // A reply without this array gives an empty list, not an error.
    if (const Json *items = asArray(answer.value(), "sessions")) {
      for (const Json &item : *items) {
        // Items that are not objects are skipped, but one object with a field of the wrong type
        // throws and fails the whole list.
        if (item.is_object()) sessions.append(OperatorSession::fromJson(item));
      }
    }
    co_return Ok(std::move(sessions));
  } catch (const std::exception &e) {
    co_return Err(unexpected(e));
  }
}

QCoro::Task<SessionsResult<SessionRevokeOutcome>> SessionsClient::revokeSession(qint64 iat) {
  const Json body = Json::object({{"iat", iat}});
  // The key is made here once per call, so a caller's second attempt carries a new one.
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/auth/sessions/revoke"), body, IntentKey::fresh());
  if (answer.isErr()) co_return Err(fromAuthError(answer.error()));
  try {
    // Read for its type; the outcome carries only "current".
    wireBool(answer.value(), "revoked");
    co_return Ok(SessionRevokeOutcome{wireBool(answer.value(), "current").value_or(false)});
  } catch (const std::exception &e) {
    co_return Err(unexpected(e));
  }
}

QCoro::Task<SessionsResult<qint64>> SessionsClient::revokeOtherSessions() {
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/auth/sessions/revoke-others"),
                                                      std::nullopt, IntentKey::fresh());
  if (answer.isErr()) co_return Err(fromAuthError(answer.error()));
  try {
    // A reply without the count also gives 0, so 0 does not prove that there was nothing to
    // revoke.
    co_return Ok(wireWholeNumber(answer.value(), "revoked_count").value_or(0));
  } catch (const std::exception &e) {
    co_return Err(unexpected(e));
  }
}

const Provider<std::shared_ptr<SessionsClient>> sessionsClientProvider{
    QStringLiteral("sessionsClientProvider"), [](Ref &ref) -> std::shared_ptr<SessionsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The methods use the API client without a null test, so without one there is no sessions
      // client either.
      if (!api) return nullptr;
      return std::make_shared<SessionsClient>(std::move(api));
    }};

}  // namespace tavro
