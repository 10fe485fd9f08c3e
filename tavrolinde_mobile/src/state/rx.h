// The local prescription log as the prescriptions screen reads it: the repository of the active workspace
// over the open database, and the list it shows, read again after every change made on the screen (which
// raises rxListBumpProvider), a change of workspace or a reopened database.
#pragma once

#include "tavrolinde_mobile/src/db/rx_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>

#include <memory>

namespace tavro {

// StateError "RxRepository read with no active workspace — Rx is workspace-scoped." without a workspace,
// "RxRepository read before DB ready" while the database is opening or failed to open.
extern const Provider<std::shared_ptr<RxRepository>> rxRepositoryProvider;

// The repository's recent list; the repository's error when it cannot be read.
extern const FutureProvider<QList<RxRecord>> rxListProvider;

}  // namespace tavro
