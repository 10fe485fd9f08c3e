// Who may delete, for good, a queued change the server will not take, and the trail it leaves. Deleting a
// sale, a refund, a void or a cash drop on the device removes money from the server's books without a word,
// so a discard is for owners and admins alone, and each one queues an audit entry (who, which change, why)
// that the server receives like any other queued write.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

namespace tavro {

// Whether the signed-in operator may discard queued changes: their base role is owner or admin.
bool mayDiscardQueuedChanges(ProviderContainer &container);

enum class OutboxDiscardOutcome {
  discarded,
  notAllowed,  // the operator's role may not discard
  kept,        // no such row, or one that may not be discarded now (see OutboxRecord::discardable)
};

// Deletes the row of the active workspace client's shop and queues its audit entry, in one transaction: "audit_log" with
// action "outbox.discard" on the row's local id, and the kind, the local id, the reason the server gave and
// the operator in its "diff_json".
OutboxDiscardOutcome discardQueuedChange(ProviderContainer &container, qint64 rowId);

}  // namespace tavro
