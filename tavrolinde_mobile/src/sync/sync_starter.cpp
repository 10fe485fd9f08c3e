/*
 * Carries out the state layer's sync requests by reading the matching sync object from the given
 * container at the time of the call and handing the work to it. The starter has no fields of its
 * own, so what a request does depends only on the container and its arguments. Where the service a
 * request needs is null, the request ends quietly with nothing done, a zero, a null handle or an
 * empty function.
 */
#include "tavrolinde_mobile/src/sync/sync_starter.h"

#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/sync/crash_report_uploader.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_mobile/src/sync/outbox_sync.h"
#include "tavrolinde_mobile/src/sync/shift_reconciler.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tavrolinde_mobile/src/sync/vehicle_media_upload.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tavro {

namespace sync_starter_detail {

// The state's view of one OutboxSync, held for as long as the one who asked keeps it.
class HeldOutboxDrain final : public OutboxDrainHandle {
 public:
  // The pointer must not be null, since the methods call through it unchecked; outboxDrain() tests
  // it before building a handle.
  explicit HeldOutboxDrain(std::shared_ptr<OutboxSync> sync) : sync_(std::move(sync)) {}
  void scheduleDrain(int attempt) override { sync_->scheduleDrain(attempt); }
  QCoro::Task<int> drainOnce() override { return sync_->drainOnce(); }
  std::optional<QString> serverIdFor(const QString &localId) const override { return sync_->serverIdFor(localId); }
  std::optional<QString> saleNoFor(const QString &localId) const override { return sync_->saleNoFor(localId); }
  std::optional<KhataBalance> khataBalanceFor(const QString &localId) const override {
    return sync_->khataBalanceFor(localId);
  }

 private:
  // A handle kept after the container has replaced its OutboxSync goes on talking to the old one;
  // ask for a new handle to reach the current one.
  std::shared_ptr<OutboxSync> sync_;
};

class LayerSyncStarter final : public SyncStarter {
 public:
  void scheduleDrain(ProviderContainer &container) override {
    if (const std::shared_ptr<OutboxSync> sync = container.read(outboxSyncProvider)) sync->scheduleDrain();
  }

  QCoro::Task<void> pullCatalog(ProviderContainer &container, bool force) override {
    (void)co_await triggerTenantCatalogSync(container, force);
  }

  bool hasCatalogService(ProviderContainer &container) override {
    return container.read(tenantCatalogSyncServiceProvider) != nullptr;
  }

  // Skips triggerTenantCatalogSync() and awaits the service itself. The local shared pointer keeps
  // the service alive while the pull is suspended.
  QCoro::Task<void> pullCatalogNow(ProviderContainer &container) override {
    const std::shared_ptr<TenantCatalogSyncService> service = container.read(tenantCatalogSyncServiceProvider);
    if (service) co_await service->syncCatalog(true);
  }

  QCoro::Task<void> uploadCrashReports(ProviderContainer &container) override { (void)co_await sendCrashReports(container); }

  // A result of 0 also stands for a missing uploader, so it does not tell that case from a drain
  // that returned 0.
  QCoro::Task<int> sendCrashReports(ProviderContainer &container) override {
    const std::shared_ptr<CrashReportUploader> uploader = container.read(crashReportUploaderProvider);
    if (!uploader) co_return 0;
    co_return co_await uploader->drainOnce();
  }

  QCoro::Task<void> drainVehiclePhotos(ProviderContainer &container, QString unitId) override {
    // All sources are read before the first suspension and then moved into the drain, so the
    // container is not touched once the drain has begun.
    VehiclePhotoDrain::Sources sources{container.read(vehicleClientProvider), readStore(container, vehicleMediaRepositoryProvider),
                                       readStore(container, queuedVehicleMediaRepositoryProvider)};
    const std::shared_ptr<VehiclePhotoDrain> drain = container.read(vehiclePhotoDrainProvider);
    // The client and the media store are required. The queued-media store may be null and is
    // passed on as it is.
    if (!drain || !sources.client || !sources.media) co_return;
    co_await drain->drain(std::move(sources), std::move(unitId));
  }

  std::shared_ptr<OutboxDrainHandle> outboxDrain(ProviderContainer &container) override {
    std::shared_ptr<OutboxSync> sync = container.read(outboxSyncProvider);
    if (!sync) return nullptr;
    return std::make_shared<HeldOutboxDrain>(std::move(sync));
  }

  // An empty function means there is no reconciler, so test the result before calling it. The
  // lambda is a plain function that returns the task, and drainOnce() passes its shared state on
  // by value, so a replay under way does not depend on the function object staying alive.
  std::function<QCoro::Task<int>()> shiftReplay(ProviderContainer &container) override {
    std::shared_ptr<ShiftReconciler> reconciler = container.read(shiftReconcilerProvider);
    if (!reconciler) return {};
    return [reconciler = std::move(reconciler)]() -> QCoro::Task<int> { return reconciler->drainOnce(); };
  }

  QCoro::Task<void> sendUnitPhotos(ProviderContainer &container, QString unitId, QList<CapturedPhoto> photos) override {
    std::shared_ptr<QueuedUnitPhotosRepository> queue;
    std::shared_ptr<OutboxSync> sync;
    try {
      queue = container.read(queuedUnitPhotosRepositoryProvider);
      if (queue) queue->enqueue(unitId, photos);
    } catch (...) {
      // The upload below still tries the photos directly when there is no queue.
    }
    // A failure to get the outbox leaves sync null, and the upload below then goes ahead without a
    // drain.
    try {
      sync = container.read(outboxSyncProvider);
    } catch (...) {
    }
    // This is the last use of the container; the steps after it suspend and work only on the
    // shared pointers gathered here.
    const std::shared_ptr<ProductUnitsClient> client = container.read(productUnitsClientProvider);
    if (!client) co_return;
    try {
      // The outbox goes first because the intake that makes the unit known to the server may still
      // be queued there, and its photos may go only once it is accepted.
      if (sync) co_await sync->drainOnce();
      if (queue) {
        co_await uploadQueuedUnitPhotos(client, queue, unitId);
      } else if (!photos.isEmpty()) {
        co_await client->uploadAndStampPhotos(photos, unitId);
      }
    } catch (...) {
      // Best effort: what did not go waits in the queue for the sync engine.
    }
  }

  void markDeviceBound(ProviderContainer &container, const QString &slug) override {
    container.notifier(deviceBindingStatusesProvider).set(slug, DeviceBindingStatus::active);
  }

 private:
  // A store provider's value, none while it cannot be read (the database still opening or failed).
  template <class T>
  static std::shared_ptr<T> readStore(ProviderContainer &container, const Provider<std::shared_ptr<T>> &provider) {
    // Only exceptions derived from std::exception become null; others still reach the caller.
    try {
      return container.read(provider);
    } catch (const std::exception &) {
      return nullptr;
    }
  }
};

}  // namespace sync_starter_detail

// Each call makes a new starter, and since none holds state they are interchangeable.
std::shared_ptr<SyncStarter> makeSyncStarter() { return std::make_shared<sync_starter_detail::LayerSyncStarter>(); }

}  // namespace tavro
