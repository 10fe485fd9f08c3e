// The changes still waiting in the active workspace's outbox, as the counter's outbox sheet lists them.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>

namespace tavro {

// The active workspace's pending rows, oldest first, at most `limit`; none without a workspace or while the
// outbox cannot be read (the database still opening or failed). Never throws.
QList<OutboxRecord> pendingOutboxRows(ProviderContainer &container, int limit);

}  // namespace tavro
