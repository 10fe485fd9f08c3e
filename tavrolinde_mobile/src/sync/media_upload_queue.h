// The queue that uploads media once the record it belongs to exists on the server: the photos of a
// serialized unit and the identity media of a trade-in intake, after the server accepted the unit's intake.
//
// The outbox drain only notes what was accepted (queueUnitPhotos, queueTradeInMedia) while it runs and calls
// kick() once its own in-flight flag is cleared. Uploads therefore never hold up a push: a sale queued while
// a video uploads goes out on the next drain as usual.
//
// One run at a time: kick() starts a run unless one is going; whatever is noted while a run goes is taken
// up by that same run before it ends. Targets are uploaded one at a time, in the order they were noted, with
// the clients and queue repositories of the moment (a target noted for another workspace waits until that
// workspace is active again). Nothing here throws into its caller; failures stay recorded in the queue
// tables and are reported to the crash log.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/shared_task.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class ProductUnitsClient;
class QueuedUnitPhotosRepository;
class TradeInMediaClient;
class QueuedTradeInMediaRepository;

class MediaUploadQueue : public std::enable_shared_from_this<MediaUploadQueue> {
 public:
  // Looked up at the time of use; any of them may give none (no workspace, database not open), and the
  // targets that need it then wait.
  struct Sources {
    std::function<std::shared_ptr<ProductUnitsClient>()> productUnitsClient;
    std::function<std::shared_ptr<QueuedUnitPhotosRepository>()> unitPhotos;
    std::function<std::shared_ptr<TradeInMediaClient>()> tradeInMediaClient;
    std::function<std::shared_ptr<QueuedTradeInMediaRepository>()> tradeInMedia;
    // After every run (what failed may have changed); what it throws is ignored.
    std::function<void()> afterRun;
  };

  enum class TargetKind { unitPhotos, tradeInMedia };
  struct Target {
    TargetKind kind = TargetKind::unitPhotos;
    QString workspaceId;
    QString id;  // the unit id or the intake id

    bool operator==(const Target &) const = default;
  };

  explicit MediaUploadQueue(Sources sources);
  MediaUploadQueue(const MediaUploadQueue &) = delete;
  MediaUploadQueue &operator=(const MediaUploadQueue &) = delete;

  // Notes that the server accepted the unit's intake: its queued photos go on the next run. A target
  // already waiting is not added twice. Empty ids are ignored.
  void queueUnitPhotos(const QString &workspaceId, const QString &unitId);
  // The same for the identity media of a trade-in intake.
  void queueTradeInMedia(const QString &workspaceId, const QString &intakeId);

  // Starts a run in the background unless one is going. Never throws, never waits.
  void kick();
  // Starts a run, or joins the one going, and returns when it has ended.
  QCoro::Task<void> runOnce();

  bool isRunning() const { return run_.isPending(); }
  // Targets noted and not yet taken up (those waiting for their workspace included).
  QList<Target> waitingTargets() const { return targets_; }

 private:
  QCoro::Task<void> runLoop();
  // The first noted target of the workspace the current repositories belong to, removed from the list.
  std::optional<Target> takeNextTarget();
  bool hasDrainableTarget();
  void add(Target target);

  Sources sources_;
  QList<Target> targets_;
  SharedTask<void> run_;
};

// The one queue of the application; the outbox sync notes accepted intakes on it and kicks it.
extern const Provider<std::shared_ptr<MediaUploadQueue>> mediaUploadQueueProvider;

}  // namespace tavro
