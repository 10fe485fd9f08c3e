/*
 * Reads the pinned product ids through a watched client and saves them through one read once,
 * returning the server's answer. A successful save invalidates siteConfigProvider.
 */
#include "tavrolinde_mobile/src/state/quick_keys_settings.h"

#include "tavrolinde_mobile/src/net/quick_keys_settings_client.h"
#include "tavrolinde_mobile/src/state/site_config.h"

#include <memory>
#include <utility>

namespace tavro {

const FutureProvider<QStringList> quickKeysSettingsProvider{
    QStringLiteral("quickKeysSettingsProvider"),
    [](Ref ref) -> QCoro::Task<QStringList> {
      const std::shared_ptr<QuickKeysSettingsClient> client = ref.watch(quickKeysSettingsClientProvider);
      if (!client) co_return QStringList();
      // Takes the list out of the result or throws its error, which puts the provider in its
      // failed state.
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

QCoro::Task<std::optional<SiteConfigResult<QStringList>>> saveQuickKeys(ProviderContainer &container, QStringList productIds) {
  const std::shared_ptr<QuickKeysSettingsClient> client = container.read(quickKeysSettingsClientProvider);
  if (!client) co_return std::nullopt;
  // Taken before the await because the container may be gone when the answer arrives; get() is
  // then null and the invalidation is skipped, while the result is still returned.
  const ProviderContainerHandle handle = container.handle();
  SiteConfigResult<QStringList> result = co_await client->save(std::move(productIds));
  // The counter's grid reads the list from the site configuration.
  if (result.isOk()) {
    if (ProviderContainer *live = handle.get()) live->invalidate(siteConfigProvider);
  }
  co_return result;
}

}  // namespace tavro
