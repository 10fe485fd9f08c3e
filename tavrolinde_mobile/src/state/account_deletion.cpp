/*
 * Takes the API client from the container once, before the first suspension, so the container
 * reference is not used while the answer is awaited; the shared pointer held here keeps the client
 * alive until then.
 */
#include "tavrolinde_mobile/src/state/account_deletion.h"

#include "tavrolinde_mobile/src/net/account_deletion.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<ApiResult>> requestBusinessAccountDeletion(ProviderContainer &container, QString password,
                                                                     IntentKey key) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  co_return co_await requestAccountDeletion(api, std::move(password), std::move(key));
}

}  // namespace tavro
