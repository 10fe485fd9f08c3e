// A refund is money handed over at the counter. Before the refund page calls it done, the queued refund goes
// to the server at once, as a cash drop's approval does, so that a PIN or a right the server refuses is told
// while the customer still waits and the cash is still in the drawer. Offline the refund stays queued, and
// the page says so.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

class OutboxDrainHandle;
class OutboxWriter;
class ProviderContainer;

enum class RefundDeliveryOutcome {
  accepted,  // the server took it
  queued,    // not answered now (offline, a failed push): it goes with a later drain
  refused,   // the server turned it down; its row is withdrawn, so the refund can be given again put right
};

struct RefundDelivery {
  RefundDeliveryOutcome outcome = RefundDeliveryOutcome::queued;
  QString reason;  // the server's reason key when refused ("invalid_pin", "forbidden", ...)
};

// Pushes the queued refund `localId` of the workspace through `drain` (at most twice, for a push already
// under way without it) and reads what became of its row. Never throws: a failure is `queued`.
QCoro::Task<RefundDelivery> deliverQueuedRefund(std::shared_ptr<OutboxDrainHandle> drain,
                                                std::shared_ptr<OutboxWriter> writer, QString workspaceId,
                                                QString localId);
// The same through the active workspace's drain and the shared writer; the failed set is counted again
// after a withdrawn refusal.
QCoro::Task<RefundDelivery> deliverQueuedRefund(ProviderContainer &container, QString workspaceId, QString localId);

}  // namespace tavro
