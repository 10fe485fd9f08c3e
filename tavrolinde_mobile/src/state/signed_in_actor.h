// Who a write is made by and for: the signed-in user's id and the active workspace's slug. A write that names
// its actor refuses before it queues anything when either is missing, so both answer none for an empty text.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

std::optional<QString> currentActorId(ProviderContainer &container);
std::optional<QString> currentActorId(Ref &ref);

std::optional<QString> currentWorkspaceSlug(ProviderContainer &container);
std::optional<QString> currentWorkspaceSlug(Ref &ref);

// Who writes through the database (setOutboxMakerSource): the person signed in when an outbox row is stored.
SqliteDatabase::WriterOf signedInOutboxMaker(Ref later);

}  // namespace tavro
