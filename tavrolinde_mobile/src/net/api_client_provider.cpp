/*
 * Keeps the workspace client's builder in a hook and runs it inside the provider's evaluation, so
 * this code needs to know nothing of how the workspace is found, and adds a fallback client for
 * use before sign-in.
 */
#include "tavrolinde_mobile/src/net/api_client_provider.h"

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

void setActiveApiClientBuilder(ActiveApiClientBuilder builder) {
  FloorHook<ActiveApiClientBuilder>::set(std::move(builder));
}

const Provider<QString> defaultApiOriginProvider{QStringLiteral("defaultApiOriginProvider"),
                                                 [](Ref &) { return apiOrigin(); }};

const Provider<std::shared_ptr<ApiClient>> apiClientProvider{
    QStringLiteral("apiClientProvider"), [](Ref &ref) -> std::shared_ptr<ApiClient> {
      return FloorHook<ActiveApiClientBuilder>::wired("apiClientProvider: no client builder wired (wireFloors)")(ref);
    }};

const Provider<std::shared_ptr<ApiClient>> preLoginApiClientProvider{
    QStringLiteral("preLoginApiClientProvider"), [](Ref &ref) -> std::shared_ptr<ApiClient> {
      // Watched even when it yields none, so that a workspace becoming active replaces the
      // fallback. The origin, store and timers are watched only after that, on the fallback path.
      if (std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider)) return client;
      ApiClient::Config config;
      config.workerUrl = ref.watch(defaultApiOriginProvider);
      config.store = ref.watch(secureStoreProvider);
      config.timers = ref.watch(timerFactoryProvider);
      return std::make_shared<ApiClient>(std::move(config));
    }};

}  // namespace tavro
