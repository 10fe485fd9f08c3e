/*
 * Asks the server about one product or storefront through the container's API client, and patches
 * a product's website page. Without a client each coroutine ends before any request. The two reads
 * fold every failure into none, while the save reports the reason as its error.
 */
#include "tavrolinde_mobile/src/state/product_online_detail.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

QCoro::Task<std::optional<Json>> fetchProductOnlineDetail(ProviderContainer &container, QString productId) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  // The id is turned into a path first, so one that cannot form a path ends here unsent.
  const WorkerPath path = WorkerPaths::productDetail(productId);
  if (path.isErr()) co_return std::nullopt;
  ApiCallOptions options;
  options.retry = false;
  const ApiResult answer = co_await api->getJson(path.value(), std::move(options));
  if (answer.isErr()) co_return std::nullopt;
  co_return answer.value();
}

bool canReachProductServer(ProviderContainer &container) { return container.read(apiClientProvider) != nullptr; }

QCoro::Task<std::optional<QString>> readStorefrontVersion(ProviderContainer &container, QString host) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return std::nullopt;
  ApiCallOptions options;
  options.retry = false;
  options.query = ApiQuery{{QStringLiteral("host"), host}};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/public/tenants/storefront-version"), options);
  if (answer.isErr()) co_return std::nullopt;
  const Json *version = findField(answer.value(), "version");
  // A missing field and a JSON null both count as no version.
  if (!version || version->is_null()) co_return std::nullopt;
  if (version->is_string()) co_return readString(*version);
  // A version that is not a string is returned as its JSON text, so the number 7 comes back as
  // "7".
  co_return dumpJson(*version);
}

QCoro::Task<std::optional<AuthApiError>> saveProductWebsitePage(ProviderContainer &container, QString productId, Json body) {
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  if (!api) co_return AuthApiError::unauthorized(QStringLiteral("Not signed in"));
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(productId, QStringLiteral("product id"));
  if (segment.isErr()) co_return segment.error();
  const ApiResult answer = co_await api->patchJson(QStringLiteral("/api/products/") + segment.value(), body);
  if (answer.isErr()) co_return answer.error();
  // None means success here, the reverse of the two reads above.
  co_return std::nullopt;
}

}  // namespace tavro
