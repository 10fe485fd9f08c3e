/*
 * Saves separate groups of shop settings, each through its own client, and returns the client's
 * result. A missing client ends the call with an unauthorized error before anything is sent. Only
 * the storefront location also refreshes a provider after saving; for the other groups, a caller
 * that shows loaded settings must see to the refresh.
 */
#include "tavrolinde_mobile/src/state/site_config_saves.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

namespace {

// Made on the device without a request, but of the same error type the results carry, so callers
// handle it like any other failed save.
AuthApiError siteConfigSignedOut() { return AuthApiError::unauthorized(QStringLiteral("Not signed in")); }

}  // namespace

// The container is used again after the wait, so it must stay alive until the task finishes.
QCoro::Task<SiteConfigResult<StorefrontLocation>> saveStorefrontLocation(ProviderContainer &container, StorefrontLocation location) {
  const std::shared_ptr<StorefrontLocationClient> client = container.read(storefrontLocationClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  SiteConfigResult<StorefrontLocation> saved = co_await client->save(std::move(location));
  // Only a successful save drops the loaded location; after a failure the provider keeps what it
  // had. The result is stored first because this step has to come between the answer and the
  // return.
  if (saved.isOk()) container.invalidate(storefrontLocationProvider);
  co_return saved;
}

QCoro::Task<SiteConfigResult<DeliverySettings>> saveDeliverySettings(ProviderContainer &container, DeliverySettings settings) {
  const std::shared_ptr<DeliverySettingsClient> client = container.read(deliverySettingsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  co_return co_await client->save(std::move(settings));
}

QCoro::Task<SiteConfigResult<EmiSettings>> saveEmiSettings(ProviderContainer &container, EmiSettings settings) {
  const std::shared_ptr<EmiSettingsClient> client = container.read(emiSettingsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  co_return co_await client->save(std::move(settings));
}

QCoro::Task<SiteConfigResult<CounterOptions>> saveCounterOptions(ProviderContainer &container, CounterOptions options) {
  const std::shared_ptr<CounterOptionsClient> client = container.read(counterOptionsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  co_return co_await client->save(std::move(options));
}

QCoro::Task<SiteConfigResult<SalesDefaults>> saveSalesDefaults(ProviderContainer &container, SalesDefaults defaults,
                                                              bool vatAcknowledged) {
  const std::shared_ptr<SalesDefaultsClient> client = container.read(salesDefaultsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  // The acknowledgement is passed on as given; no VAT rule is checked here.
  co_return co_await client->save(std::move(defaults), vatAcknowledged);
}

QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> saveQuickDiscounts(ProviderContainer &container,
                                                                         QList<QuickDiscountPreset> presets) {
  const std::shared_ptr<QuickDiscountsClient> client = container.read(quickDiscountsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  // An empty list is sent as an empty list. It is not treated as a reset, which has its own call.
  co_return co_await client->save(std::move(presets));
}

// Uses the same client and result type as saveQuickDiscounts, so a page can handle both answers
// with the same code.
QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> resetQuickDiscounts(ProviderContainer &container) {
  const std::shared_ptr<QuickDiscountsClient> client = container.read(quickDiscountsClientProvider);
  if (!client) co_return Err(siteConfigSignedOut());
  co_return co_await client->reset();
}

}  // namespace tavro
