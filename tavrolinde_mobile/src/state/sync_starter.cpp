/*
 * Keeps the factory in a static hook, so the provider can build the sync starter without naming
 * the class that implements it.
 */
#include "tavrolinde_mobile/src/state/sync_starter.h"

#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

void setSyncStarterFactory(SyncStarterFactory factory) { FloorHook<SyncStarterFactory>::set(std::move(factory)); }

const Provider<std::shared_ptr<SyncStarter>> syncStarterProvider{
    QStringLiteral("syncStarterProvider"), [](Ref &) -> std::shared_ptr<SyncStarter> {
      // The factory runs when the provider is built.
      return FloorHook<SyncStarterFactory>::wired("syncStarterProvider: no sync starter wired (wireFloors)")();
    }};

}  // namespace tavro
