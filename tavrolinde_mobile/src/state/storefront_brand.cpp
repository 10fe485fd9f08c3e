/*
 * Saves the chosen preset with one POST and sorts an API failure into the error kinds callers tell
 * apart. The controller keeps a container handle, not the container itself, and asks it both
 * before and after the request. A failed answer goes through mapError; a good one invalidates the
 * site configuration.
 */
#include "tavrolinde_mobile/src/state/storefront_brand.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

namespace storefront_brand_detail {

// The order decides the kind: unauthorized comes first, then a validation error whose code is
// "forbidden" joins it, without keeping the code. Other validation errors are rejected, with an
// empty code when the API gave none.
StorefrontBrandError mapError(const AuthApiError &error) {
  if (error.isUnauthorized()) return {StorefrontBrandErrorKind::forbidden, error.message()};
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    if (code == QLatin1String("forbidden")) return {StorefrontBrandErrorKind::forbidden, error.message()};
    return {StorefrontBrandErrorKind::rejected, error.message(), code};
  }
  return {StorefrontBrandErrorKind::network, error.message()};
}

}  // namespace storefront_brand_detail

QString StorefrontBrandError::typeName() const {
  switch (kind) {
    case StorefrontBrandErrorKind::noWorkspace: return QStringLiteral("StorefrontBrandNoWorkspace");
    case StorefrontBrandErrorKind::forbidden: return QStringLiteral("StorefrontBrandForbidden");
    case StorefrontBrandErrorKind::rejected: return QStringLiteral("StorefrontBrandRejected");
    case StorefrontBrandErrorKind::network: break;
  }
  // Reached by the network kind, which breaks out of the switch.
  return QStringLiteral("StorefrontBrandNetworkError");
}

QCoro::Task<Result<void, StorefrontBrandError>> StorefrontBrandController::save(QString presetSlug) {
  ProviderContainer *container = container_.get();
  // A container that is already gone counts as no workspace, so nothing is sent.
  const std::shared_ptr<ApiClient> client = container ? container->read(apiClientProvider) : nullptr;
  if (!client) co_return Err(StorefrontBrandError{StorefrontBrandErrorKind::noWorkspace, QStringLiteral("No active workspace")});
  Json body = Json::object();
  body["theme_preset"] = jsonText(presetSlug);
  const ApiResult answer = co_await client->postJson(QStringLiteral("/api/site-config"), std::move(body));
  if (answer.isErr()) co_return Err(storefront_brand_detail::mapError(answer.error()));
  // The handle is asked again because the container may have gone during the wait, which would
  // leave the earlier pointer dangling.
  if (ProviderContainer *live = container_.get()) live->invalidate(siteConfigProvider);
  co_return Ok();
}

const Provider<std::shared_ptr<StorefrontBrandController>> storefrontBrandControllerProvider{
    QStringLiteral("storefrontBrandControllerProvider"),
    [](Ref &ref) { return std::make_shared<StorefrontBrandController>(ref.container().handle()); }};

}  // namespace tavro
