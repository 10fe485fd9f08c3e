#include "tests/support/loopback_api_client.h"

#include "tests/support/loopback_http_server.h"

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
  config.timers = &timers;
  return std::make_shared<ApiClient>(std::move(config));
}

}  // namespace tavro::test
