// The sync's side of the state's sync starter (state/sync_starter.h).
#pragma once

#include "tavrolinde_mobile/src/state/sync_starter.h"

#include <memory>

namespace tavro {

// Starts the outbox drain, the catalogue pulls and the crash report upload of the container it is given.
std::shared_ptr<SyncStarter> makeSyncStarter();

}  // namespace tavro
