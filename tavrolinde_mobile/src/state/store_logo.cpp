/*
 * Takes the logo's origin and slug from the API client as it is at the call; without a client both
 * strings stay empty.
 */
#include "tavrolinde_mobile/src/state/store_logo.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

StoreLogoSource storeLogoSource(ProviderContainer &container) {
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client) return {};
  return {client->workerUrl(), client->slug()};
}

}  // namespace tavro
