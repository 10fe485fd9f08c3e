// A request to the api stand-in as the program's own client sends one: JSON accepted, a JSON body with its type
// when there is one, the bearer token when there is one, never resent behind the test's back, and short
// timeouts, since the stand-in is on the loopback.
#pragma once

#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include <chrono>
#include <optional>

namespace tavro::test {

inline HttpRequest standinRequest(const ApiStandin &standin, const char *method, const QString &path,
                                  const std::optional<ApiStandin::Json> &body = std::nullopt, const QString &token = {}) {
  HttpRequest request;
  request.method = method;
  request.url = QUrl(path.startsWith(QLatin1String("http")) ? path : standin.origin() + path);
  request.headers.set("Accept", "application/json");
  if (body) {
    request.headers.set("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(body->dump());
  }
  if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
  request.timeouts.connect = request.timeouts.send = request.timeouts.receive = std::chrono::seconds(5);
  request.resendable = false;
  return request;
}

}  // namespace tavro::test
