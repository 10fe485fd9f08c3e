/*
 * Turns one finished HTTP exchange into a JSON object or an AuthApiError. readHttpResult picks the
 * path: transport failures go to mapTransportFailure, 2xx answers to readEnvelope, other statuses
 * to mapErrorResponse. Both body readers share decodeResponseJson and readCodeAndMessage, so a
 * wrongly typed field ends the same way in each. No state is kept between calls; isTransient
 * judges the resulting error afterwards.
 */
#include "tavrolinde_mobile/src/net/api_envelope.h"

#include <QStringList>

namespace tavro {

namespace api_envelope_detail {

// A text field read strictly: absent and null are none; any value other than a text is malformed.
struct TextFieldRead {
  bool malformed = false;
  std::optional<QString> text;
};

TextFieldRead readTextField(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  if (!field || field->is_null()) return {};
  if (!field->is_string()) return {true, std::nullopt};
  return {false, readString(*field)};
}

AuthApiError unexpectedField(const QString &where) {
  return AuthApiError::network(QStringLiteral("Unexpected: \"%1\" in the answer is not a text").arg(where));
}

bool isSessionCode(const QString &code) {
  return code == QLatin1String("unauthenticated") || code == QLatin1String("invalid_credentials") ||
         code == QLatin1String("session_expired");
}

bool isSecondFactorCode(const QString &code) {
  return code == QLatin1String("2fa_required") || code == QLatin1String("2fa_setup_required") ||
         code == QLatin1String("invalid_2fa");
}

std::optional<Json> topLevelDetails(const Json &body) {
  const Json *details = findField(body, "details");
  if (details && details->is_object()) return *details;
  return std::nullopt;
}

// The code and message of an answer, or the malformed field's error.
struct CodeAndMessage {
  QString code;
  std::optional<QString> message;
};

// Two shapes are read. With an "error" object, code and message come from inside it and a
// top-level "message" is ignored. Otherwise a text "error" is itself the code:
// {"error":"not_found","message":"Gone"} gives not_found and Gone.
Result<CodeAndMessage, AuthApiError> readCodeAndMessage(const Json &body, const QString &codeWithoutError) {
  CodeAndMessage out;
  const Json *error = findField(body, "error");
  if (error && error->is_object()) {
    const TextFieldRead code = readTextField(*error, "code");
    if (code.malformed) return Err(unexpectedField(QStringLiteral("error.code")));
    out.code = code.text.value_or(QStringLiteral("unknown"));
    const TextFieldRead message = readTextField(*error, "message");
    if (message.malformed) return Err(unexpectedField(QStringLiteral("error.message")));
    out.message = message.text;
    return Ok(std::move(out));
  }
  // An "error" that is null, a number or a list is not malformed here; it counts as absent and
  // yields codeWithoutError.
  out.code = error && error->is_string() ? readString(*error).value_or(QString()) : codeWithoutError;
  const TextFieldRead message = readTextField(body, "message");
  if (message.malformed) return Err(unexpectedField(QStringLiteral("message")));
  out.message = message.text;
  return Ok(std::move(out));
}

// The server's back-off of a 429 joins the details, unless they already carry a number for it.
std::optional<Json> withRetryAfter(std::optional<Json> details, const HttpHeaders &headers) {
  // A number in the body wins over the header. A text such as "30" does not count and is replaced
  // when the header is usable.
  if (details) {
    const Json *given = findField(*details, "retry_after_seconds");
    if (given && given->is_number()) return details;
  }
  const QList<QByteArray> values = headers.values("retry-after");
  if (values.size() != 1) return details;  // absent, or several values that are not one number
  bool ok = false;
  // Only whole seconds above zero pass: " 30 " gives 30, while "0", "-5" and the HTTP-date form
  // leave the details as they were.
  const qint64 seconds = QString::fromLatin1(values.front()).trimmed().toLongLong(&ok, 10);
  if (!ok || seconds <= 0) return details;
  Json out = details.value_or(Json::object());
  out["retry_after_seconds"] = seconds;
  return out;
}

QString httpStatusText(int status) { return QStringLiteral("HTTP %1").arg(status); }

}  // namespace api_envelope_detail

bool declaresJsonContentType(const HttpHeaders &headers) {
  const std::optional<QByteArray> contentType = headers.value("Content-Type");
  if (!contentType) return false;
  const QByteArray mime = contentType->split(';').front().trimmed().toLower();
  // "Application/Problem+JSON; charset=utf-8" has become "application/problem+json" by now and
  // passes. The slash test refuses a bare "+json", which is no media type.
  return mime == "application/json" || mime == "text/json" || (mime.endsWith("+json") && mime.contains('/'));
}

std::optional<Json> decodeResponseJson(const HttpResponse &response) {
  if (!declaresJsonContentType(response.headers) || response.body.trimmed().isEmpty()) return std::nullopt;
  return parseJson(response.body);
}

ApiResult readEnvelope(const HttpResponse &response) {
  using namespace api_envelope_detail;
  std::optional<Json> body = decodeResponseJson(response);
  // The 500 stands in for the real 2xx status. As it is not 502, 503 or 504, isTransient does not
  // ask for another attempt.
  if (!body || !body->is_object()) {
    return Err(AuthApiError::server(500, std::nullopt, QStringLiteral("Response was not JSON")));
  }

  const Json *ok = findField(*body, "ok");
  // Only a boolean false refuses. A missing "ok", 0 or the text "false" count as success, and the
  // type test must come first because get<bool> throws on other types.
  if (ok && ok->is_boolean() && !ok->get<bool>()) {
    auto read = readCodeAndMessage(*body, QStringLiteral("unknown"));
    if (read.isErr()) return Err(read.error());
    const QString code = read.value().code;
    const QString message = read.value().message.value_or(code);
    if (isSessionCode(code)) return Err(AuthApiError::unauthorized(message));
    return Err(AuthApiError::validation(code, message, topLevelDetails(*body)));
  }

  // Moved out of the parsed answer, not copied: a catalogue page is a few hundred kilobytes of values.
  const auto data = body->find("data");
  // body must stay non-const, or this move would silently become a copy. An array or null under
  // "data" does not qualify: {"ok":true,"data":[1]} is returned whole, so the caller still finds
  // "data" inside it.
  if (data != body->end() && data->is_object()) return Ok(std::move(*data));
  return Ok(std::move(*body));
}

AuthApiError mapErrorResponse(const HttpResponse &response) {
  using namespace api_envelope_detail;
  const int status = response.status;
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) {
    // Without a JSON object there is no code to read, so the status alone decides whether this
    // counts as signed out.
    if (status == 401) return AuthApiError::unauthorized(QStringLiteral("Unauthorized"));
    return AuthApiError::server(status, std::nullopt, httpStatusText(status));
  }

  auto read = readCodeAndMessage(*body, QStringLiteral("http_error"));
  if (read.isErr()) return read.error();
  const QString code = read.value().code;
  const QString message = read.value().message.value_or(httpStatusText(status));
  std::optional<Json> details = topLevelDetails(*body);

  // Codes are tested before the status, so a 403 with "session_expired" is unauthorized. The
  // reverse holds too: a 401 whose JSON carries some other code ends as a validation error below,
  // not as unauthorized.
  if (isSessionCode(code)) return AuthApiError::unauthorized(message);
  // Holds for every status that gets here, so a two-factor prompt keeps its code and details even
  // on a 5xx.
  if (isSecondFactorCode(code)) return AuthApiError::validation(code, message, std::move(details));
  if (status >= 400 && status <= 499) {
    if (status == 429) details = withRetryAfter(std::move(details), response.headers);
    return AuthApiError::validation(code, message, std::move(details));
  }
  // Redirects and 5xx answers end here. A server error has no place for details, so they are
  // dropped.
  return AuthApiError::server(status, code, message);
}

AuthApiError mapTransportFailure(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::timeout:
      // The same words whatever time-out the call set.
      return AuthApiError::timeout(QStringLiteral("Request timed out after 8s"));
    case HttpFailureKind::cancelled:
      return AuthApiError::cancelled(QStringLiteral("Request cancelled"));
    // These kinds all become one network error, so a caller can no longer tell them apart.
    // neverSent stays false on it; asNeverSent is what sets that mark.
    case HttpFailureKind::connectionFailed:
    case HttpFailureKind::resetAfterSending:
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::other:
      break;
  }
  return AuthApiError::network(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

ApiResult readHttpResult(const HttpResult &result) {
  if (result.isErr()) return Err(mapTransportFailure(result.error()));
  const HttpResponse &response = result.value();
  if (response.status >= 200 && response.status <= 299) return readEnvelope(response);
  return Err(mapErrorResponse(response));
}

bool isRealCoded503(const AuthApiError &error) {
  if (!error.isServer()) return false;
  const int status = error.status();
  // Despite the name, 502 and 504 count as well, and so does an error without any code, such as a
  // 503 with an HTML page.
  if (status != 502 && status != 503 && status != 504) return false;
  const QString code = error.code().value_or(QString());
  return code != QLatin1String("tenant_suspended") && code != QLatin1String("totp_key_unavailable");
}

bool isTransient(const AuthApiError &error) {
  // Must come first: isNetwork also accepts a cancelled request and would have it tried again.
  if (error.isCancelled()) return false;
  return error.isNetwork() || error.isTimeout() || isRealCoded503(error);
}

}  // namespace tavro
