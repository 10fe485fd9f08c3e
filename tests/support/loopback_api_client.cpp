/*
 * Builds API clients for a loopback origin, either signed out or with a token already stored. The
 * signed-in path posts the credentials over a transport of its own, waits for the answer, writes
 * the token under the slug's key, and only then builds the client over that same store.
 */
#include "tests/support/loopback_api_client.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace tavro::test {

QString refusingLoopbackOrigin() { return QStringLiteral("http://127.0.0.1:%1").arg(refusingLoopbackPort()); }

std::shared_ptr<ApiClient> makeLoopbackApiClient(const QString &origin, std::shared_ptr<SecureStore> store,
                                                 TimerFactory &timers, const QString &slug,
                                                 ApiClient::OnUnauthorized onUnauthorized) {
  ApiClient::Config config;
  config.workerUrl = origin;
  config.slug = slug;
  config.store = std::move(store);
  config.onUnauthorized = std::move(onUnauthorized);
  // Only the address is kept, so the timer factory has to outlive its users.
  config.timers = &timers;
  return std::make_shared<ApiClient>(std::move(config));
}

std::shared_ptr<ApiClient> signedInStandinClient(const QString &origin, std::shared_ptr<SecureStore> store, TimerFactory &timers,
                                                 const QString &slug, const QString &email, const QString &password,
                                                 const QString &totp) {
  HttpTransport transport;
  HttpRequest request;
  request.method = "POST";
  request.url = QUrl(origin + QStringLiteral("/api/auth/login"));
  request.headers.set("Accept", "application/json");
  request.headers.set("Content-Type", "application/json");
  nlohmann::ordered_json login{{"email", email.toStdString()}, {"password", password.toStdString()}};
  // An empty code leaves the key out of the body instead of sending an empty string.
  if (!totp.isEmpty()) login["totp"] = totp.toStdString();
  request.body = QByteArray::fromStdString(login.dump());
  request.resendable = false;
  const ApiResult answer = readHttpResult(awaitTask(transport.send(std::move(request))));
  // A failed result, or an answer without a token, gives an empty string that is still written
  // below.
  const std::string token = answer.isOk() ? answer.value().value("token", "") : "";
  awaitTask(store->write(jwtStorageKey(slug), QString::fromStdString(token)));
  // The pointer is moved only here because the write above still needs it.
  return makeLoopbackApiClient(origin, std::move(store), timers, slug);
}

}  // namespace tavro::test
