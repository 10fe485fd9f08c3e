/*
 * Gives the settings page one courier's stored configuration to watch and a save that, on success,
 * invalidates that same provider entry so that its watchers load it again.
 */
#include "tavrolinde_mobile/src/state/courier_settings.h"

#include "tavrolinde_mobile/src/net/courier_client.h"

#include <memory>
#include <utility>

namespace tavro {

const FutureProviderFamily<std::optional<CourierConfig>, QString> &storedCourierConfigProvider() { return courierConfigProvider; }

QCoro::Task<std::optional<Result<CourierConfig, CourierConfigError>>> saveCourierConfig(ProviderContainer &container,
                                                                                        QString courier,
                                                                                        CourierCredentials credentials,
                                                                                        bool enabled) {
  const std::shared_ptr<CourierClient> client = container.read(courierClientProvider);
  if (!client) co_return std::nullopt;
  // The container may be gone by the time the server answers, so its reference is not touched
  // after the await; the handle yields null in that case and the refresh is skipped.
  const ProviderContainerHandle handle = container.handle();
  // The courier is not moved, since it is needed again as the key to invalidate.
  Result<CourierConfig, CourierConfigError> result = co_await client->saveConfig(courier, std::move(credentials), enabled);
  // The page reads what the server now holds; the editor shown stays while it loads.
  if (result.isOk()) {
    if (ProviderContainer *live = handle.get()) live->invalidate(courierConfigProvider(courier));
  }
  co_return result;
}

}  // namespace tavro
