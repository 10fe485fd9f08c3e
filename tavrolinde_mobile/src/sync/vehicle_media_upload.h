// The drain of a vehicle unit's queued photos: each photo that may go now is uploaded the way an online
// capture is, in queue order and one at a time, and leaves the queue once stored; a failure is counted on its
// row and the next photo is still tried.
//
// One drain per unit at a time: the unit page drains after every detail fetch and after a retry, and two
// overlapping drains would upload a photo twice. A drain asked for while one runs for the same unit runs once
// more right after it (photos queued or retried meanwhile go too); every caller waits until the run that
// covers its request has ended.
#pragma once

#include "tavrolinde_mobile/src/db/queued_vehicle_media_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_media_repository.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <utility>

namespace tavro {

// What a failed upload records: "upload_failed" when the upload gave no result, "unexpected_" and the error's
// text when it threw. Does nothing when any of the three is none. Store errors propagate.
QCoro::Task<void> uploadQueuedVehicleMedia(std::shared_ptr<VehicleClient> client,
                                           std::shared_ptr<VehicleMediaRepository> media,
                                           std::shared_ptr<QueuedVehicleMediaRepository> queue, QString unitId);

class VehiclePhotoDrain : public std::enable_shared_from_this<VehiclePhotoDrain> {
 public:
  struct Sources {
    std::shared_ptr<VehicleClient> client;
    std::shared_ptr<VehicleMediaRepository> media;
    std::shared_ptr<QueuedVehicleMediaRepository> queue;
  };

  // Drains the unit's photos, or, while a drain of the unit runs, has it run once more and waits for that.
  // The run after uses the sources of the latest request.
  QCoro::Task<void> drain(Sources sources, QString unitId);

 private:
  struct UnitRun {
    SharedTask<void> run;
    bool again = false;
    Sources latest;
  };
  using Key = std::pair<QString, QString>;  // workspace, unit

  static QCoro::Task<void> runUntilSettled(std::shared_ptr<UnitRun> unit, QString unitId);

  std::map<Key, std::shared_ptr<UnitRun>> runs_;
};

// The one drain of the application, so that every caller shares its single flight per unit.
extern const Provider<std::shared_ptr<VehiclePhotoDrain>> vehiclePhotoDrainProvider;

}  // namespace tavro
