// How the state starts the sync, which stands above it: the outbox drain, the catalogue pulls, the crash
// report upload, the vehicle photos' upload, a taken-in unit's photos and the shifts' replay; and the outbox
// drain as the counter reads it back. The sync implements it (sync/sync_starter.h) and the composition root
// provides it, so the sign-in, the customer and product actions, the product detail, the counter and the shift
// page start the sync without knowing it.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavro {

class SyncStarter {
 public:
  virtual ~SyncStarter() = default;

  // Arms the active workspace's outbox drain to run at once. Throws like the drain's provider does before the
  // database is open.
  virtual void scheduleDrain(ProviderContainer &container) = 0;

  // A pull of the active workspace's catalogue by a service of its own, once the database is open; what it
  // leaves goes to the pull's status only. Never throws for a failed pull.
  virtual QCoro::Task<void> pullCatalog(ProviderContainer &container, bool force) = 0;

  // Whether the current catalogue service stands (a database open and a workspace active).
  virtual bool hasCatalogService(ProviderContainer &container) = 0;
  // A forced pull by the current catalogue service, waited for; nothing when there is none.
  virtual QCoro::Task<void> pullCatalogNow(ProviderContainer &container) = 0;

  // Sends the crash reports kept on the device; nothing when there is no uploader.
  virtual QCoro::Task<void> uploadCrashReports(ProviderContainer &container) = 0;
  // The same upload, answering how many reports got through (0 without an uploader). Errors pass on.
  virtual QCoro::Task<int> sendCrashReports(ProviderContainer &container) = 0;

  // Uploads a vehicle unit's queued photos, or waits for the upload of them already running; nothing without
  // a workspace or the vehicle mirror.
  virtual QCoro::Task<void> drainVehiclePhotos(ProviderContainer &container, QString unitId) = 0;

  // The active workspace's outbox drain, none without one. Throws like the drain's provider does before the
  // database is open.
  virtual std::shared_ptr<OutboxDrainHandle> outboxDrain(ProviderContainer &container) = 0;

  // A replay of the shifts opened and closed on the device, by the shift store and workspace of this moment:
  // each call sends the queued rows once and answers how many the server reconciled (0 when nothing went or
  // a replay already runs); never throws. Empty when there is nothing to replay with. Throws like its
  // provider does before the database is open.
  virtual std::function<QCoro::Task<int>()> shiftReplay(ProviderContainer &container) = 0;

  // A unit just taken into stock: its photos queued on the device (replacing any queued before) before the
  // first wait, then one outbox drain so the server knows the unit, then the queued photos' upload; without
  // the queue the photos go to the server directly. Best effort and never throws: what does not go waits in
  // the queue. Nothing is sent without the workspace's unit photos client.
  virtual QCoro::Task<void> sendUnitPhotos(ProviderContainer &container, QString unitId, QList<CapturedPhoto> photos) = 0;

  // The device was just paired to the workspace `slug`: its binding reads active, which the sync's banner and
  // its runs follow.
  virtual void markDeviceBound(ProviderContainer &container, const QString &slug) = 0;
};

// The sync of the program, made by the factory the composition root hands here once at start
// (wireFloors()); reading it before then is a programming fault.
extern const Provider<std::shared_ptr<SyncStarter>> syncStarterProvider;
using SyncStarterFactory = std::function<std::shared_ptr<SyncStarter>()>;
void setSyncStarterFactory(SyncStarterFactory factory);

}  // namespace tavro
