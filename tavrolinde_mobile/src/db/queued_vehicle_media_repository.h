// Vehicle photos that could not be uploaded when they were taken (offline, or the upload failed), kept with
// their bytes (table queued_vehicle_media) until the photo drain uploads them. A photo that keeps failing is
// parked after kAttemptCap attempts instead of being tried for ever; the unit page can retry it by hand.
#pragma once

#include "tavrolinde_mobile/src/db/queued_vehicle_photo.h"
#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tavro {

class QueuedVehicleMediaRepository : public VehicleRepositoryBase {
 public:
  // A failed photo is offered again while it has fewer attempts than this.
  static constexpr qint64 kAttemptCap = 9;

  QueuedVehicleMediaRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                               const Clock &clock = systemClock());

  void enqueue(const QString &unitId, const QByteArray &bytes, const QString &contentType, const QString &fileName);
  // In queue order.
  QList<QueuedVehiclePhoto> photosForUnit(const QString &unitId) const;
  // The same without the bytes (left empty): what a page needs to draw the queue's tiles.
  QList<QueuedVehiclePhoto> photosForDisplay(const QString &unitId) const;
  // Those that may be uploaded now, in queue order: pending ones, and failed ones below the attempt cap.
  QList<QueuedVehiclePhoto> drainableForUnit(const QString &unitId) const;
  // Back to pending with no attempts and no error.
  void retry(qint64 id);

  // What the drain records.
  void remove(qint64 id);
  void markFailed(qint64 id, const QString &error);
};

}  // namespace tavro
