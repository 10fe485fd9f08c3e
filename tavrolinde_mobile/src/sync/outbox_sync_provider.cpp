// The program's one OutboxSync and what it is wired to: the writer's wake-up after each queued write, the
// state the sync's hooks reach (health, the auth flag, the media queue, the stock fetched back after accepted
// receipts) and the shift replay a drain may need first.
#include "tavrolinde_mobile/src/sync/outbox_sync.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/sync/media_upload_queue.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <exception>

namespace tavro {

namespace {

// The shift reconciler's drain on the container, when it is still there and has one. Never throws.
QCoro::Task<void> replayQueuedShifts(ProviderContainerHandle owner) {
  std::shared_ptr<ShiftReconciler> reconciler;
  try {
    if (ProviderContainer *container = owner.get()) reconciler = container->read(shiftReconcilerProvider);
  } catch (const std::exception &) {
    // No store or client (no database or workspace yet): nothing to replay.
  }
  if (reconciler) (void)co_await reconciler->drainOnce();
}

}  // namespace

QCoro::Task<qint64> fetchBackReceivedLots(std::shared_ptr<PurchasingClient> purchasing,
                                          std::shared_ptr<TenantCatalogSyncService> catalog, QStringList receiptIds) {
  if (!purchasing || !catalog) co_return 0;
  QStringList products;
  for (const QString &id : receiptIds) {
    const PurchasingResult<GoodsReceiptDetailDto> receipt = co_await purchasing->getGoodsReceipt(id);
    if (!receipt.isOk()) continue;
    for (const GoodsReceiptLineDto &line : receipt.value().lines) {
      if (!line.productId.isEmpty() && !products.contains(line.productId)) products.append(line.productId);
    }
  }
  if (products.isEmpty()) co_return 0;
  co_return co_await catalog->refetchStockForProducts(std::move(products));
}

OutboxWriter::AfterEnqueue outboxDrainWake(Ref later) {
  return [later]() mutable {
    // Called from the writer right after its commit: nothing here may throw back into it.
    try {
      later.read(outboxSyncProvider)->scheduleDrain(0);
    } catch (const std::exception &) {
      // No sync now (no workspace, or the writer was rebuilt): the next drain request sends the rows.
    }
    try {
      later.container().update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
    } catch (const std::exception &) {
      // The container is going away with the program: there is no health figure left to bump.
    }
  };
}

const Provider<std::shared_ptr<OutboxSync>> outboxSyncProvider{QStringLiteral("outboxSyncProvider"), [](Ref &ref) {
  OutboxSync::Config config;
  config.writer = ref.watch(outboxWriterProvider);
  config.client = ref.watch(apiClientProvider);
  config.store = ref.watch(secureStoreProvider);
  config.events = ref.watch(rejectedEventsControllerProvider);
  // The counter's banner keeps the last refusal from the first push on: a refund refused for good is not
  // sent (and refused) again, so one turned down while the cashier is on another page must still be there
  // when the counter opens.
  (void)ref.read(lastRejectionProvider);
  config.binding = ref.watch(deviceBindingManagerProvider);
  config.timers = ref.watch(timerFactoryProvider);
  config.clock = ref.watch(clockProvider);
  config.transport = std::make_shared<HttpTransport>(*config.timers);
  Ref later = ref;
  config.onAuthBroken = [later](bool value) mutable {
    ProviderContainer &container = later.container();
    if (container.read(syncAuthBrokenProvider) != value) container.set(syncAuthBrokenProvider, value);
  };
  config.onHealthBump = [later]() mutable {
    later.container().update(syncHealthBumpProvider, [](qint64 value) { return value + 1; });
  };
  config.onUnitAccepted = [later](const QString &workspace, const QString &unitId) mutable {
    later.container().read(mediaUploadQueueProvider)->queueUnitPhotos(workspace, unitId);
  };
  config.onIntakeAccepted = [later](const QString &workspace, const QString &intakeId) mutable {
    later.container().read(mediaUploadQueueProvider)->queueTradeInMedia(workspace, intakeId);
  };
  config.onPrescriptionAccepted = [later](const QString &workspace, const QString &prescriptionLocalId) mutable {
    later.container().read(mediaUploadQueueProvider)->queuePrescriptionImage(workspace, prescriptionLocalId);
  };
  // Reads the stock of a few products again (the batches, or the units of a serialized one).
  const auto refetchProducts = [later](const char *tag) {
    return [later, tag](const QString &workspace, const QStringList &productIds) mutable {
      const std::shared_ptr<TenantCatalogSyncService> catalog = later.container().read(tenantCatalogSyncServiceProvider);
      // The mirror is another workspace's by now: its own pull brings these figures when it is opened again.
      if (!catalog || activeWorkspaceSlug(later.container().read(activeWorkspaceProvider)) != workspace) return;
      // Once they are in, the inventory list counts them: its figure of a serialized product is the device's.
      fireAndForget([](std::shared_ptr<TenantCatalogSyncService> service, QStringList ids,
                       ProviderContainerHandle owner) -> QCoro::Task<void> {
        co_await service->refetchStockForProducts(std::move(ids));
        if (ProviderContainer *container = owner.get()) container->invalidate(inventoryProvider);
      }(catalog, productIds, later.container().handle()), QString::fromLatin1(tag));
    };
  };
  config.onUnitsReceived = refetchProducts("sync.received_units_refetch");
  config.onStockCounted = refetchProducts("sync.counted_lots_refetch");
  config.onReceiptsFinalized = [later](const QString &workspace, const QStringList &receiptIds) mutable {
    const std::shared_ptr<TenantCatalogSyncService> catalog = later.container().read(tenantCatalogSyncServiceProvider);
    const std::shared_ptr<PurchasingClient> purchasing = later.container().read(purchasingClientProvider);
    if (!catalog || !purchasing || activeWorkspaceSlug(later.container().read(activeWorkspaceProvider)) != workspace) return;
    fireAndForget([](std::shared_ptr<PurchasingClient> client, std::shared_ptr<TenantCatalogSyncService> service,
                     QStringList ids) -> QCoro::Task<void> {
      co_await fetchBackReceivedLots(std::move(client), std::move(service), std::move(ids));
    }(purchasing, catalog, receiptIds), QStringLiteral("sync.received_lots_refetch"));
  };
  config.onPurchasingBooked = [later](const QString &workspace) mutable {
    if (activeWorkspaceSlug(later.container().read(activeWorkspaceProvider)) != workspace) return;
    later.container().update(purchasingCacheBumpProvider, [](int bump) { return bump + 1; });
  };
  config.afterDrain = [later]() mutable { later.container().read(mediaUploadQueueProvider)->kick(); };
  config.replayShifts = [handle = ref.container().handle()]() { return replayQueuedShifts(handle); };
  auto sync = std::make_shared<OutboxSync>(std::move(config));
  ref.onDispose([sync] { sync->dispose(); });
  return sync;
}};

}  // namespace tavro
