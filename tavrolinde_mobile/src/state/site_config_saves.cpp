#include "tavrolinde_mobile/src/state/site_config_saves.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

namespace {

AuthApiError siteConfigSignedOut() { return AuthApiError::unauthorized(QStringLiteral("Not signed in")); }

}  // namespace

QCoro::Task<SiteConfigResult<StorefrontLocation>> saveStorefrontLocation(ProviderContainer &container, StorefrontLocation location) {
  const std::shared_ptr<StorefrontLocationClient> client = container.read(storefrontLocationClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  SiteConfigResult<StorefrontLocation> saved = co_await client->save(std::move(location));
  if (saved.isOk()) container.invalidate(storefrontLocationProvider);
  co_return saved;
}

QCoro::Task<SiteConfigResult<DeliverySettings>> saveDeliverySettings(ProviderContainer &container, DeliverySettings settings) {
  const std::shared_ptr<DeliverySettingsClient> client = container.read(deliverySettingsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  co_return co_await client->save(std::move(settings));
}

}  // namespace tavro
