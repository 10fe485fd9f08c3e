// Whether the device's changes reach the server, as the sidebar's sync row and the sync health banner show
// it: the changes the server refused for good, and whether the banner shows. The drain and the recounts
// bump the change counter (sync_flags.h) that these read again on.
#pragma once

#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QtGlobal>

namespace tavro {

// Failed rows of the active workspace (outbox rows "failed", or "pending" with a "rejected:" last error, and
// shift operations "failed"); 0 while the database is not open, without a workspace, and on any error.
extern const Provider<qint64> failedOutboxCountProvider;
// Whether the sync health banner shows: operator credentials refused, or any failed row.
extern const Provider<bool> syncHealthBannerVisibleProvider;

}  // namespace tavro
