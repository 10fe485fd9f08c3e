#include "tavrolinde_mobile/src/state/product_online_detail.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

QCoro::Task<std::optional<Json>> fetchProductOnlineDetail(ProviderContainer &container, QString productId) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  const WorkerPath path = WorkerPaths::productDetail(productId);
  if (path.isErr()) co_return std::nullopt;
  ApiCallOptions options;
  options.retry = false;
  const ApiResult answer = co_await api->getJson(path.value(), std::move(options));
  if (answer.isErr()) co_return std::nullopt;
  co_return answer.value();
}

}  // namespace tavro
