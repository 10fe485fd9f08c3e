#include "tavrolinde_mobile/src/sync/vehicle_media_upload.h"

#include <exception>
#include <functional>

namespace tavro {

QCoro::Task<void> uploadQueuedVehicleMedia(std::shared_ptr<VehicleClient> client,
                                           std::shared_ptr<VehicleMediaRepository> media,
                                           std::shared_ptr<QueuedVehicleMediaRepository> queue, QString unitId) {
  if (!client || !media || !queue) co_return;
  for (QueuedVehiclePhoto &photo : queue->drainableForUnit(unitId)) {
    bool uploaded = false;
    QString error = QStringLiteral("upload_failed");
    try {
      uploaded = co_await media->uploadPhotoOnline(client, std::move(photo.bytes), photo.contentType, photo.filename,
                                                   unitId);
    } catch (const std::exception &thrown) {
      error = QStringLiteral("unexpected_") + QString::fromUtf8(thrown.what());
    }
    if (uploaded) {
      queue->remove(photo.id);
    } else {
      queue->markFailed(photo.id, error);
    }
  }
}

QCoro::Task<void> VehiclePhotoDrain::runUntilSettled(std::shared_ptr<UnitRun> unit, QString unitId) {
  do {
    unit->again = false;
    const Sources sources = unit->latest;
    co_await uploadQueuedVehicleMedia(sources.client, sources.media, sources.queue, unitId);
  } while (unit->again);
}

QCoro::Task<void> VehiclePhotoDrain::drain(Sources sources, QString unitId) {
  if (!sources.client || !sources.media || !sources.queue) co_return;
  std::shared_ptr<VehiclePhotoDrain> self = shared_from_this();
  const Key key{sources.queue->workspaceId(), unitId};
  std::shared_ptr<UnitRun> &slot = runs_[key];
  if (!slot) slot = std::make_shared<UnitRun>();
  const std::shared_ptr<UnitRun> unit = slot;
  unit->latest = std::move(sources);
  // The run going reads `again` only between uploads, so this request is never lost.
  if (unit->run.isPending()) unit->again = true;
  // The work is made into a std::function and the run started outside the co_await: g++ 12 destroys a
  // temporary made inside a co_await expression twice, which here released `unit` one time too many.
  std::function<QCoro::Task<void>()> start = [unit, unitId]() { return runUntilSettled(unit, unitId); };
  QCoro::Task<void> running = unit->run.run(std::move(start));
  co_await running;
  if (const auto found = self->runs_.find(key);
      found != self->runs_.end() && found->second == unit && !unit->run.isPending()) {
    self->runs_.erase(found);
  }
}

const Provider<std::shared_ptr<VehiclePhotoDrain>> vehiclePhotoDrainProvider{
    QStringLiteral("vehiclePhotoDrainProvider"), [](Ref &) { return std::make_shared<VehiclePhotoDrain>(); }};

}  // namespace tavro
