// Pushes the active workspace's outbox to the server in batches of at most 5 rows, judges the answer row by
// row (sent, held, counted failure, parked), raises an event for every rejection the user must see, and
// re-arms itself with a jittered exponential back-off while rows remain. It also remembers what the server
// returned for accepted sales (server ids, sale numbers, customer balances) for the receipt.
//
// Rows that cannot go now never block the others: a row held for the user ("forbidden") is left out of
// batches until the user retries it, operator-identity rows without an operator token wait while the
// device's rows go, and the later steps of a record whose earlier step cannot go wait behind it (without
// holding up other records), so a record always reaches the server in its own order.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

// The delay before drain attempt `attempt`: bases 1, 2, 4, 8, 16, 32 s, then 60 s, each moved by a
// jitter of at most 20 % either side that depends only on the seed and the attempt.
std::chrono::milliseconds backoffWithJitter(int attempt, std::uint32_t seed);

// The encrypted-store key of the installation's own device id, shared by every workspace.
inline constexpr const char *kInstallDeviceIdKey = "device_id";

// The device id used without a binding: "device_id" in the store, made (UUID v4) on first use.
QCoro::Task<QString> ensureDeviceId(std::shared_ptr<SecureStore> store);

class OutboxSync {
 public:
  struct Config {
    std::shared_ptr<OutboxWriter> writer;
    std::shared_ptr<ApiClient> client;  // none: nothing is pushed
    std::shared_ptr<SecureStore> store;
    std::shared_ptr<HttpTransport> transport;  // none: one of its own on `timers`
    std::shared_ptr<DeviceBindingManager> binding;  // none: always the operator's token
    std::shared_ptr<RejectedEventsController> events;
    std::function<void(bool)> onAuthBroken;
    std::function<void()> onHealthBump;
    // An accepted serialized-unit intake: its photos, and the seller's identity media, may be uploaded now.
    std::function<void(const QString &workspace, const QString &unitId)> onUnitAccepted;
    std::function<void(const QString &workspace, const QString &intakeId)> onIntakeAccepted;
    // An accepted prescription: its picture may be uploaded now.
    std::function<void(const QString &workspace, const QString &prescriptionLocalId)> onPrescriptionAccepted;
    // Accepted stock-in rows of new units: the server made the units, and the device holds them only once
    // it fetches them back, so the models named (each once, in the order pushed) have their units re-fetched.
    std::function<void(const QString &workspace, const QStringList &modelIds)> onUnitsReceived;
    // Accepted finalizes of goods receipts: the server made or filled the receipts' lots, and the device holds
    // them only once it fetches them back, so the receipts named (each once, in the order pushed) go here.
    std::function<void(const QString &workspace, const QStringList &receiptIds)> onReceiptsFinalized;
    // Accepted finalizes of stock takes: the server booked the counted figures, so the counted products' lots
    // (each product once, in the order pushed) are read again rather than kept at the pre-count figure.
    std::function<void(const QString &workspace, const QStringList &productIds)> onStockCounted;
    // Purchasing rows (orders, suppliers, invoices, payments, receipts) the server accepted or refused for
    // good: the pages that read them from the server read them again, now that the server has answered.
    std::function<void(const QString &workspace)> onPurchasingBooked;
    // Runs after every drain, once the in-flight flag is down (the media upload queue's kick).
    std::function<void()> afterDrain;
    // Replays the shifts opened and closed on the device (the shift reconciler's drain): a drain that finds
    // rows waiting for a queued open calls it before it picks its batch, so the network coming back sends
    // the shifts and then what waited for them, with nobody opening the shift screen or selling first.
    std::function<QCoro::Task<void>()> replayShifts;
    TimerFactory *timers = &systemTimerFactory();
    const Clock *clock = &systemClock();
    // None: a random one per instance.
    std::optional<std::uint32_t> jitterSeed;
  };

  explicit OutboxSync(Config config);
  ~OutboxSync();
  OutboxSync(const OutboxSync &) = delete;
  OutboxSync &operator=(const OutboxSync &) = delete;

  // Arms the one drain timer with backoffWithJitter(attempt); replaces an armed one. When it fires it
  // drains and, while rows remain, arms itself again: attempt 0 after a drain that got rows through, else
  // attempt + 1. Rows the writer found waiting when it opened the database (OutboxWriter::hasBacklog) go
  // batch after batch within that one firing for as long as batches get through.
  void scheduleDrain(int attempt = 0);
  // One push. Returns the rows pushed less the distinct rows the answer rejected; 0 when nothing went or the
  // push failed as a whole. A call made while a drain runs joins it and gets the same count. Errors before
  // the request (reading rows, credentials, tokens) pass on; rows are then untouched.
  QCoro::Task<int> drainOnce();

  std::optional<QString> saleNoFor(const QString &localId) const;
  std::optional<KhataBalance> khataBalanceFor(const QString &localId) const;
  std::optional<QString> serverIdFor(const QString &localId) const;

  bool isDraining() const;
  std::uint32_t jitterSeed() const;
  // Cancels the drain timer.
  void dispose();

  struct Core;

 private:
  explicit OutboxSync(std::shared_ptr<Core> core);
  std::shared_ptr<Core> core_;
};

// The one OutboxSync of the open database and the active workspace; rebuilt (maps and flags fresh) when
// either changes. Reading it before the database is open throws like outboxWriterProvider.
extern const Provider<std::shared_ptr<OutboxSync>> outboxSyncProvider;

// The shared outbox writer's wake-up after each queued write (setOutboxWakeSource): asks outboxSyncProvider
// to drain now and bumps the sync health counter; without a sync (no workspace) the next drain sends the row.
OutboxWriter::AfterEnqueue outboxDrainWake(Ref later);

class PurchasingClient;
class TenantCatalogSyncService;

// The lots of finalized goods receipts fetched back: each receipt read from the server for its products, whose
// stock is then re-read into the device. A receipt that cannot be read is left to the next pull. The number
// of stock items received.
QCoro::Task<qint64> fetchBackReceivedLots(std::shared_ptr<PurchasingClient> purchasing,
                                          std::shared_ptr<TenantCatalogSyncService> catalog, QStringList receiptIds);

}  // namespace tavro
