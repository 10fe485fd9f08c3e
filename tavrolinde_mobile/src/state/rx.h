// The local prescription log as the prescriptions screen reads it: the repository of the active workspace
// over the open database, and the list it shows, read again after every change made on the screen (which
// raises rxListBumpProvider), a change of workspace or a reopened database.
#pragma once

#include "tavrolinde_mobile/src/db/rx_repository.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <memory>

namespace tavro {

// StateError "RxRepository read with no active workspace — Rx is workspace-scoped." without a workspace,
// "RxRepository read before DB ready" while the database is opening or failed to open.
extern const Provider<std::shared_ptr<RxRepository>> rxRepositoryProvider;

// The repository's recent list; the repository's error when it cannot be read.
extern const FutureProvider<QList<RxRecord>> rxListProvider;

// The screen's changes to one prescription of the log, each written with its outbox row in one transaction
// (rolled back and thrown on a failure; the provider's error without a workspace or an open database).
void updateRxRecord(ProviderContainer &container, const RxRecord &record);
void markRxDispensed(ProviderContainer &container, const QString &localId);
void softDeleteRx(ProviderContainer &container, const QString &localId);

}  // namespace tavro
