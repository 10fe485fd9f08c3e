/*
 * Runs one JSON exchange on a transport of its own and helps read its outcome. sendPlainHttp
 * yields a response or a failure; plainResponseObject and retryAfterHeaderSeconds take details
 * from the response, plainFailureMessage words the failure.
 */
#include "tavrolinde_mobile/src/net/plain_http.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/util/user_agent.h"

namespace tavro {

QCoro::Task<HttpResult> sendPlainHttp(TimerFactory *timers, PlainHttpCall call) {
  // Lives in the coroutine's frame, so it lasts until the awaited send has finished. timers must
  // not be null.
  HttpTransport transport(*timers, tavrolindeUserAgent().toUtf8());
  HttpRequest request;
  request.method = call.method;
  request.url = resolveApiUrl(call.origin, call.path, call.query);
  request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
  if (call.body) {
    request.headers.set(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    request.body = dumpJsonBytes(*call.body);
    // The server may have acted on a body before the connection broke, so writing it again could
    // repeat the action.
    request.resendable = false;
  }
  // Each phase gets the full limit: with the default 8000 ms, the whole exchange may take longer
  // than 8 seconds.
  request.timeouts = HttpTimeouts{call.timeout, call.timeout, call.timeout};
  co_return co_await transport.send(std::move(request));
}

std::optional<Json> plainResponseObject(const HttpResponse &response) {
  std::optional<Json> body = decodeResponseJson(response);
  if (body && body->is_object()) return body;
  return std::nullopt;
}

QString plainFailureMessage(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::timeout: return QStringLiteral("Request timed out");
    case HttpFailureKind::cancelled: return QStringLiteral("Request cancelled");
    case HttpFailureKind::connectionFailed:
    case HttpFailureKind::resetAfterSending:
    case HttpFailureKind::tooLarge:
    case HttpFailureKind::other: break;
  }
  return failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message;
}

QString unexpectedFailureMessage(const std::exception *error) {
  return QStringLiteral("Unexpected: ") + (error ? QString::fromUtf8(error->what()) : QStringLiteral("unknown error"));
}

std::optional<qint64> retryAfterHeaderSeconds(const HttpHeaders &headers) {
  const std::optional<QByteArray> header = headers.value("retry-after");
  if (!header) return std::nullopt;
  // " 120 " gives 120; the header's HTTP date form gives none.
  return parseDecimalInteger(QString::fromLatin1(*header).trimmed());
}

QString httpStatusMessage(int status) { return QStringLiteral("HTTP ") + QString::number(status); }

}  // namespace tavro
