/*
 * Drains the outbox, then reads the refund's own row to learn its fate, so the answer rests on the
 * stored status and not on what the drain returns. The overload taking a container looks up the
 * writer and the drain, passes them to the other overload, and bumps the sync health counter after
 * a refusal.
 */
#include "tavrolinde_mobile/src/state/refund_delivery.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_mobile/src/state/outbox_rejections.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <optional>

namespace tavro {

// The shared pointers and strings come by value so that the coroutine itself owns them across its
// waits.
QCoro::Task<RefundDelivery> deliverQueuedRefund(std::shared_ptr<OutboxDrainHandle> drain,
                                                std::shared_ptr<OutboxWriter> writer, QString workspaceId,
                                                QString localId) {
  RefundDelivery delivery;
  if (!drain || !writer) co_return delivery;
  // A second round runs only when the row is neither sent nor failed after the first.
  for (int push = 0; push < 2; ++push) {
    try {
      (void)co_await drain->drainOnce();
    } catch (const std::exception &) {
      co_return delivery;  // no push now: the row waits for the next drain
    }
    std::optional<SqlRow> row;
    try {
      // The failed-set condition is spliced into the select list, so column 3 holds its truth
      // value for this row.
      row = writer->database().connection().queryOne(
          QStringLiteral("SELECT id, status, COALESCE(last_error, ''), %1 FROM outbox WHERE workspace_id = ? AND local_id = ?")
              .arg(outboxFailedSetCondition()),
          workspaceId, localId);
    } catch (const std::exception &) {
      co_return delivery;
    }
    if (!row) co_return delivery;
    if (row->at(1).asText() == QLatin1String("sent")) {
      delivery.outcome = RefundDeliveryOutcome::accepted;
      co_return delivery;
    }
    if (row->at(3).asInt() != 0) {
      // Outcome and reason are set before the withdrawal, so a withdrawal that throws still
      // reports the refusal.
      delivery.outcome = RefundDeliveryOutcome::refused;
      delivery.reason = outboxRejectKey(row->at(2).asText());
      // The server booked nothing of it: the refund is given again put right, not retried from the failed set.
      try {
        (void)writer->withdrawRefused(row->at(0).asInt(), workspaceId);
      } catch (const std::exception &) {
        // It stays in the failed set, which counts it no more against what the sale has left.
      }
      co_return delivery;
    }
  }
  co_return delivery;
}

// The container is held by reference and used again after the wait, so it must outlive the task.
QCoro::Task<RefundDelivery> deliverQueuedRefund(ProviderContainer &container, QString workspaceId, QString localId) {
  std::shared_ptr<OutboxDrainHandle> drain;
  std::shared_ptr<OutboxWriter> writer;
  try {
    writer = container.read(outboxWriterProvider);
    drain = container.read(syncStarterProvider)->outboxDrain(container);
  } catch (const std::exception &) {
    co_return RefundDelivery{};
  }
  const RefundDelivery delivery = co_await deliverQueuedRefund(drain, writer, workspaceId, localId);
  if (delivery.outcome == RefundDeliveryOutcome::refused) {
    try {
      container.update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
    } catch (const std::exception &) {
    }
  }
  co_return delivery;
}

}  // namespace tavro
