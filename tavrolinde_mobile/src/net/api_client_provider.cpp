#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/services/app_services.h"

#include <stdexcept>
#include <utility>

namespace tavro {

namespace api_client_provider_hook {

ActiveApiClientBuilder &activeApiClientBuilder() {
  static ActiveApiClientBuilder builder;
  return builder;
}

}  // namespace api_client_provider_hook

void setActiveApiClientBuilder(ActiveApiClientBuilder builder) {
  api_client_provider_hook::activeApiClientBuilder() = std::move(builder);
}

const Provider<QString> defaultApiOriginProvider{QStringLiteral("defaultApiOriginProvider"),
                                                 [](Ref &) { return apiOrigin(); }};

const Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    QStringLiteral("apiClientProvider"), [](Ref &ref) -> std::shared_ptr<ApiClient> {
      const ActiveApiClientBuilder &build = api_client_provider_hook::activeApiClientBuilder();
      if (!build) throw std::logic_error("apiClientProvider: no client builder wired (wireFloors)");
      return build(ref);
    }};

const Provider<std::shared_ptr<ApiClient>> preLoginApiClientProvider{
    QStringLiteral("preLoginApiClientProvider"), [](Ref &ref) -> std::shared_ptr<ApiClient> {
      if (std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider)) return client;
      ApiClient::Config config;
      config.workerUrl = ref.watch(defaultApiOriginProvider);
      config.store = ref.watch(secureStoreProvider);
      config.timers = ref.watch(timerFactoryProvider);
      return std::make_shared<ApiClient>(std::move(config));
    }};

}  // namespace tavro
