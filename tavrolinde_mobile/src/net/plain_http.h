// The plain HTTP exchange of the clients used without a sign-in (sign-up, password reset, public support):
// JSON bodies, "Accept: application/json", fixed time-outs, never a bearer token (the workspace's token is
// the API client's alone), redirects not followed and nothing retried.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>

namespace tavro {

struct PlainHttpCall {
  QByteArray method = QByteArrayLiteral("GET");
  QString origin;
  QString path;
  ApiQuery query;
  std::optional<Json> body;
  std::chrono::milliseconds timeout{8000};  // connect, send and receive each
};

// One exchange; every status comes back as a response. A request with a body is written at most once.
QCoro::Task<HttpResult> sendPlainHttp(TimerFactory *timers, PlainHttpCall call);

// The answer's body when it declares JSON and holds a JSON object; none otherwise.
std::optional<Json> plainResponseObject(const HttpResponse &response);

// The text of a failure of the exchange: "Request timed out", "Request cancelled", or the network's own
// message ("Network error" when it has none).
QString plainFailureMessage(const HttpFailure &failure);

// "Unexpected: " and the exception's text, for a failure that is none of the network's.
QString unexpectedFailureMessage(const std::exception *error);

// The "retry-after" header as a whole number of seconds, as the server wrote it (0 and below included);
// none when it is absent or not a decimal integer.
std::optional<qint64> retryAfterHeaderSeconds(const HttpHeaders &headers);

// "HTTP " and the status.
QString httpStatusMessage(int status);

}  // namespace tavro
