// The photos of serialized units taken at intake, queued on the device until the server knows the unit, and
// the routine that uploads them once it does.
//
// A photo leaves the queue only once the server stored it and the unit lists its key: after a partial
// upload the photos that went are removed and the others wait for the next try, and the unit keeps every
// key it had before.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

struct QueuedUnitPhoto {
  qint64 id = 0;  // the queue row
  UnitPhotoUpload photo;

  bool operator==(const QueuedUnitPhoto &) const = default;
};

// The rows of table queued_unit_photos of one workspace. Store errors throw.
class QueuedUnitPhotosRepository final : public UnitPhotoQueue {
 public:
  // StateError for an empty workspace id.
  QueuedUnitPhotosRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                             const Clock &clock = systemClock());

  const QString &workspaceId() const { return workspaceId_; }

  // Replaces the unit's queued photos by these, in list order, in one transaction. An empty list does
  // nothing.
  void enqueue(const QString &unitId, const QList<UnitPhotoUpload> &photos);
  // By ordinal, then id. A missing file name reads as "unit-photo.jpg", a missing type as "image/jpeg".
  QList<QueuedUnitPhoto> photosForUnit(const QString &unitId) const;
  bool hasPhotosFor(const QString &unitId) const;
  // Every row of the unit; returns how many went.
  qint64 clearForUnit(const QString &unitId);
  // These rows of the workspace, in one transaction; returns how many went.
  qint64 removePhotos(const QList<qint64> &ids);
  // Rows of the workspace still waiting.
  qint64 pendingCount() const override;
  // The units of the workspace with queued photos whose intake the server has taken: no
  // "product_unit.receive" row of the unit waits in the outbox (pending, held or failed). Oldest first.
  QStringList unitsReadyToUpload() const;

 private:
  SqliteDatabase &db() const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock &clock_;
};

// None until the database is open and a workspace with a slug is active.
extern const Provider<std::shared_ptr<QueuedUnitPhotosRepository>> queuedUnitPhotosRepositoryProvider;
// The queue above as the pages see it (setMediaQueueSources), watched through `ref`.
std::shared_ptr<UnitPhotoQueue> watchUnitPhotoQueue(Ref &ref);

// Uploads the unit's queued photos and stamps their keys on the unit; removes the rows of the photos that
// reached the unit. Does nothing without a client, a repository or queued photos. Never throws: errors are
// reported under "sync.unit_photos_drain" and the rows stay.
QCoro::Task<void> uploadQueuedUnitPhotos(std::shared_ptr<ProductUnitsClient> client,
                                         std::shared_ptr<QueuedUnitPhotosRepository> repository, QString unitId);

}  // namespace tavro
