/*
 * Defines the provider declared on the state side with the maker from the sync side; building it
 * reads no other provider.
 */
#include "tavrolinde_mobile/src/state/sync_starter.h"

#include "tavrolinde_mobile/src/sync/sync_starter.h"

namespace tavro {

const Provider<std::shared_ptr<SyncStarter>> syncStarterProvider{
    QStringLiteral("syncStarterProvider"), [](Ref &) { return makeSyncStarter(); }};

}  // namespace tavro
