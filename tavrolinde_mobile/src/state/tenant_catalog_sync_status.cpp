/*
 * Starts a catalogue pull through the sync starter without waiting for it to end.
 */
#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"

#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <memory>

namespace tavro {

void startCatalogPullNow(ProviderContainer &container, const QString &tag) {
  const std::shared_ptr<SyncStarter> sync = container.read(syncStarterProvider);
  // The service is asked for first, so no background task starts without one.
  if (sync && sync->hasCatalogService(container)) fireAndForget(sync->pullCatalogNow(container), tag);
}

}  // namespace tavro
