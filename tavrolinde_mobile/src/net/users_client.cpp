/*
 * Sends the staff account requests through a shared ApiClient and turns the answers into typed
 * values or a UsersError. The usual path is to await the call, map a failure with usersErrorFrom
 * and read the record that unwrapUser finds in the answer. An id that becomes part of a path goes
 * through WorkerPaths::segment first. resendInvite has a finer error mapping for its call, and
 * setOwnPin judges the raw response itself. The class holds nothing but the client pointer, so its
 * methods need no order among themselves.
 */
#include "tavrolinde_mobile/src/net/users_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <cmath>
#include <exception>

namespace tavro {

QString UsersError::typeName() const {
  switch (kind) {
    case UsersErrorKind::unauthorized: return QStringLiteral("UsersUnauthorizedError");
    case UsersErrorKind::notFound: return QStringLiteral("UsersNotFoundError");
    case UsersErrorKind::forbidden: return QStringLiteral("UsersForbiddenError");
    case UsersErrorKind::validation: return QStringLiteral("UsersValidationError");
    case UsersErrorKind::inviteRateLimited: return QStringLiteral("UsersInviteRateLimitedError");
    case UsersErrorKind::inviteUserInactive: return QStringLiteral("UsersInviteUserInactiveError");
    case UsersErrorKind::inviteAlreadyAccepted: return QStringLiteral("UsersInviteAlreadyAcceptedError");
    case UsersErrorKind::inviteTimeout: return QStringLiteral("UsersInviteTimeoutError");
    // Shares the return after the switch, so a kind without a case of its own is named as a server
    // error too.
    case UsersErrorKind::server: break;
  }
  return QStringLiteral("UsersServerError");
}

namespace users_client_detail {

// The code decides the kind only for validation errors; an error that is neither unauthorized nor
// validation becomes server, whatever its code. The code is still copied, empty when there is
// none, and the source error travels along as the cause.
UsersError usersErrorFrom(const AuthApiError &error) {
  const QString code = error.code().value_or(QString());
  UsersErrorKind kind = UsersErrorKind::server;
  if (error.isUnauthorized()) {
    kind = UsersErrorKind::unauthorized;
  } else if (error.isValidation()) {
    kind = code == QLatin1String("not_found")   ? UsersErrorKind::notFound
           : code == QLatin1String("forbidden") ? UsersErrorKind::forbidden
                                                : UsersErrorKind::validation;
  }
  return UsersError{kind, error.message(), code, std::nullopt, error};
}

// The user object of an answer: its "user" member, else "data"."user", else "data", else the answer itself.
const Json &unwrapUser(const Json &body) {
  // The result is a reference into the body, not a copy, so the answer must stay alive while it is
  // read; the callers hold it in a local. The lists use this too: {"data":{"managers":[]}} yields
  // the "data" object and {"managers":[]} yields itself, so "managers" is found in both.
  if (const Json *user = asObject(body, "user")) return *user;
  if (const Json *data = asObject(body, "data")) {
    if (const Json *user = asObject(*data, "user")) return *user;
    return *data;
  }
  return body;
}

}  // namespace users_client_detail

QCoro::Task<Result<QList<OverrideManager>, UsersError>> UsersClient::listOverrideManagers() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users/override-managers"));
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  QList<OverrideManager> managers;
  const Json *list = asArray(users_client_detail::unwrapUser(answer.value()), "managers");
  // An answer without the array is no error: the result is then an empty list.
  if (list) {
    for (const Json &item : *list) {
      if (item.is_object()) managers.append(OverrideManager::fromJson(item));
    }
  }
  co_return Ok(std::move(managers));
}

QCoro::Task<Result<QList<User>, UsersError>> UsersClient::listPharmacists() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users/pharmacists"));
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  QList<User> pharmacists;
  if (const Json *list = asArray(users_client_detail::unwrapUser(answer.value()), "pharmacists")) {
    for (const Json &item : *list) {
      // Entries that are not objects are skipped, so the result can be shorter than the list that
      // was sent.
      if (item.is_object()) pharmacists.append(User::fromJson(item));
    }
  }
  co_return Ok(std::move(pharmacists));
}

QCoro::Task<Result<User, UsersError>> UsersClient::checkPharmacistPin(QString userId, QString pinHash) {
  Json body = Json::object();
  body["user_id"] = utf8FromQString(userId);
  body["manager_pin_hash"] = utf8FromQString(pinHash);
  ApiCallOptions options;
  // A repeated request could count as a further attempt, and the server refuses with
  // "too_many_attempts".
  options.retry = false;
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/users/pharmacists/check-pin"), std::move(body), std::move(options));
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  co_return Ok(User::fromJson(users_client_detail::unwrapUser(answer.value())));
}

QCoro::Task<Result<User, UsersError>> UsersClient::getUser(QString id) {
  // Must come before the path is put together. A refusal goes through the same mapping as a failed
  // call, so the caller meets one error type.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("user id"));
  if (segment.isErr()) co_return Err(users_client_detail::usersErrorFrom(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users/") + segment.value());
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  co_return Ok(User::fromJson(users_client_detail::unwrapUser(answer.value())));
}

namespace users_client_detail {

// A "retry_after_seconds" above 0 rounded to whole seconds, or a text of a whole number of at least 1.
std::optional<qint64> retryAfterOf(const AuthApiError &error) {
  if (!error.details()) return std::nullopt;
  const Json *value = findField(*error.details(), "retry_after_seconds");
  if (!value) return std::nullopt;
  if (const std::optional<double> number = readReal(*value)) {
    // 12.6 becomes 13. The upper bound keeps llround inside the range of its result, and a number
    // that fails the test gives none without being tried as a text.
    if (*number > 0 && std::isfinite(*number) && *number < 1e15) return std::llround(*number);
    return std::nullopt;
  }
  if (const std::optional<QString> text = readString(*value)) {
    // " 30 " is trimmed and gives 30, while "0" gives none through the test below.
    const std::optional<qint64> whole = parseDecimalInteger(trimText(*text));
    if (whole && *whole >= 1) return whole;
  }
  return std::nullopt;
}

// Unauthorized and timeout are settled before the code is looked at, and both leave it empty in
// the result. The three invite codes count only on a validation error; the rest, such as
// "not_found" or "forbidden", falls through to usersErrorFrom.
UsersError resendErrorFrom(const AuthApiError &error) {
  const QString code = error.code().value_or(QString());
  if (error.isUnauthorized()) return UsersError{UsersErrorKind::unauthorized, error.message(), {}, std::nullopt, error};
  // Kept apart from a server error because the request may have arrived before the wait ended, so
  // the outcome of the resend is unknown.
  if (error.isTimeout()) return UsersError{UsersErrorKind::inviteTimeout, error.message(), {}, std::nullopt, error};
  if (error.isValidation()) {
    if (code == QLatin1String("already_accepted")) {
      return UsersError{UsersErrorKind::inviteAlreadyAccepted, error.message(), code, std::nullopt, error};
    }
    if (code == QLatin1String("user_inactive")) {
      return UsersError{UsersErrorKind::inviteUserInactive, error.message(), code, std::nullopt, error};
    }
    if (code == QLatin1String("rate_limited")) {
      // The only case that carries a waiting time; it is still none when the details hold no
      // usable one.
      return UsersError{UsersErrorKind::inviteRateLimited, error.message(), code, retryAfterOf(error), error};
    }
  }
  return usersErrorFrom(error);
}

}  // namespace users_client_detail

QCoro::Task<Result<UsersPage, UsersError>> UsersClient::listUsers(int limit, std::optional<UserStatus> status,
                                                                  std::optional<UserRole> role) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QString::number(limit)}};
  // A filter that is not given is left out of the query instead of being sent empty.
  if (status) options.query.append({QStringLiteral("status"), wireName(*status)});
  if (role) options.query.append({QStringLiteral("role"), wireName(*role)});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/users"), std::move(options));
  // An unreachable server is an error here, never the sample users: a signed-in owner would take them for
  // real staff and could name them in a write.
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  UsersPage page;
  // Read from the answer itself, without unwrapUser, so "items" must stand at its top level.
  if (const Json *items = asArray(answer.value(), "items")) {
    for (const Json &item : *items) {
      if (item.is_object()) page.users.append(User::fromJson(item));
    }
  }
  co_return Ok(std::move(page));
}

QCoro::Task<Result<InviteResendResult, UsersError>> UsersClient::resendInvite(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("user id"));
  // Keeps the general mapping: no request has been made yet, so the invite kinds cannot apply.
  if (segment.isErr()) co_return Err(users_client_detail::usersErrorFrom(segment.error()));
  ApiCallOptions options;
  options.retry = false;
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/users/") + segment.value() + QStringLiteral("/invite/resend"),
                                                   Json::object(), std::move(options));
  if (answer.isErr()) co_return Err(users_client_detail::resendErrorFrom(answer.error()));
  co_return Ok(InviteResendResult::fromJson(users_client_detail::unwrapUser(answer.value())));
}

QCoro::Task<Result<QString, UsersError>> UsersClient::resetPin(QString id) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(id, QStringLiteral("user id"));
  if (segment.isErr()) co_return Err(users_client_detail::usersErrorFrom(segment.error()));
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/users/") + segment.value() + QStringLiteral("/pin/reset"),
                                                   std::nullopt);
  if (answer.isErr()) co_return Err(users_client_detail::usersErrorFrom(answer.error()));
  const std::optional<QString> pin = readString(answer.value(), "pin");
  // A successful answer without a PIN has to fail here, or the caller would show a blank text as
  // the new PIN.
  if (!pin || pin->isEmpty()) co_return Err(UsersError{UsersErrorKind::server, QStringLiteral("PIN missing from response"), {}});
  co_return Ok(*pin);
}

QCoro::Task<Result<bool, UsersError>> UsersClient::setOwnPin(QString pin, std::optional<QString> currentPin) {
  // The try spans building, sending and decoding, so a standard exception from these steps ends as
  // a server error instead of leaving the coroutine.
  try {
    Json body = Json::object();
    body["pin"] = utf8FromQString(pin);
    if (currentPin) body["current_pin"] = utf8FromQString(*currentPin);
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/users/me/pin");
    request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.body = dumpJsonBytes(body);
    const HttpResult result = co_await api_->send(std::move(request));
    // There is no response to read in this case, so it must return before value() is used.
    if (result.isErr()) co_return Err(UsersError{UsersErrorKind::server, result.error().message, {}});
    const HttpResponse &response = result.value();
    // Comes before the body is decoded, so a 401 means unauthorized whatever the body says.
    if (response.status == 401) co_return Err(UsersError{UsersErrorKind::unauthorized, QStringLiteral("Unauthorized"), {}});
    const std::optional<Json> json = decodeResponseJson(response);
    // Only an explicit "ok" of false refuses. A 2xx answer without "ok", or whose body is not a
    // JSON object, counts as success.
    const bool refused = json && json->is_object() && readBool(*json, "ok") == std::optional<bool>(false);
    if (response.status >= 200 && response.status <= 299 && !refused) co_return Ok(true);
    // Past this point the body is known to be an object and may be dereferenced. What gets there
    // is a refused 2xx answer or another status below 500.
    if (response.status >= 500 || !json || !json->is_object()) {
      co_return Err(UsersError{UsersErrorKind::server, QStringLiteral("Server error"), {}});
    }
    // Two shapes are read. {"error":{"code":"weak_pin","message":"Too short"}} gives that code and
    // message; {"error":"weak_pin"} gives the code alone, which then serves as the message too. A
    // "message" at the top level wins over the nested one, and a body with no code at all ends as
    // "unknown".
    QString code = QStringLiteral("unknown");
    std::optional<QString> message = readString(*json, "message");
    if (const Json *error = asObject(*json, "error")) {
      code = readString(*error, "code").value_or(code);
      if (!message) message = readString(*error, "message");
    } else if (const std::optional<QString> text = readString(*json, "error")) {
      code = *text;
    }
    const QString text = message.value_or(code);
    // The same split by code as in usersErrorFrom, done by hand because there is no AuthApiError
    // to map; the cause therefore stays none.
    if (code == QLatin1String("not_found")) co_return Err(UsersError{UsersErrorKind::notFound, text, code});
    if (code == QLatin1String("forbidden")) co_return Err(UsersError{UsersErrorKind::forbidden, text, code});
    co_return Err(UsersError{UsersErrorKind::validation, text, code});
  } catch (const std::exception &error) {
    co_return Err(UsersError{UsersErrorKind::server, QString::fromUtf8(error.what()), {}});
  }
}

const Provider<std::shared_ptr<UsersClient>> usersClientProvider{
    QStringLiteral("usersClientProvider"), [](Ref &ref) -> std::shared_ptr<UsersClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Passes a missing API client on as a null pointer, so whoever reads this provider must test
      // it before calling.
      if (!api) return nullptr;
      return std::make_shared<UsersClient>(std::move(api));
    }};

}  // namespace tavro
