// The queue that uploads media once the record it belongs to exists on the server: the photos of a
// serialized unit and the identity media of a trade-in intake, after the server accepted the unit's intake,
// and the picture of a prescription attached at the counter, after the server accepted the prescription.
//
// The outbox drain only notes what was accepted (queueUnitPhotos, queueTradeInMedia,
// queuePrescriptionImage) while it runs and calls
// kick() once its own in-flight flag is cleared. Uploads therefore never hold up a push: a sale queued while
// a video uploads goes out on the next drain as usual. The first run for a workspace also takes up what an
// earlier run of the program left on the device: every unit, intake and prescription with media still queued
// whose own row no longer waits in the outbox.
//
// One run at a time: kick() starts a run unless one is going; whatever is noted while a run goes is taken
// up by that same run before it ends. Targets are uploaded one at a time, in the order they were noted, with
// the clients and queue repositories of the moment (a target noted for another workspace waits until that
// workspace is active again). A target that still has media queued after its upload (a failure, a partial
// upload) is noted again and tried after a wait that doubles from one minute up to an hour; noting it anew
// (the drain accepting it again) makes it go at once. Nothing here throws into its caller; failures stay
// recorded in the queue tables and are reported to the crash log.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

class ProductUnitsClient;
class QueuedUnitPhotosRepository;
class TradeInMediaClient;
class QueuedTradeInMediaRepository;
class PrescriptionsClient;
class QueuedPrescriptionImagesRepository;

class MediaUploadQueue : public std::enable_shared_from_this<MediaUploadQueue> {
 public:
  static constexpr std::chrono::milliseconds kFirstRetryDelay{60'000};
  static constexpr std::chrono::milliseconds kMaxRetryDelay{3'600'000};

  // Looked up at the time of use; any of them may give none (no workspace, database not open), and the
  // targets that need it then wait.
  struct Sources {
    std::function<std::shared_ptr<ProductUnitsClient>()> productUnitsClient;
    std::function<std::shared_ptr<QueuedUnitPhotosRepository>()> unitPhotos;
    std::function<std::shared_ptr<TradeInMediaClient>()> tradeInMediaClient;
    std::function<std::shared_ptr<QueuedTradeInMediaRepository>()> tradeInMedia;
    std::function<std::shared_ptr<PrescriptionsClient>()> prescriptionsClient;
    std::function<std::shared_ptr<QueuedPrescriptionImagesRepository>()> prescriptionImages;
    // After every run (what failed may have changed); what it throws is ignored.
    std::function<void()> afterRun;
    // The waits between tries; without a factory a target waits for the next kick() past its time.
    const Clock *clock = &systemClock();
    TimerFactoryHandle timers;
  };

  enum class TargetKind { unitPhotos, tradeInMedia, prescriptionImage };
  struct Target {
    TargetKind kind = TargetKind::unitPhotos;
    QString workspaceId;
    QString id;  // the unit id, the intake id or the prescription's local id

    bool operator==(const Target &) const = default;
  };

  explicit MediaUploadQueue(Sources sources);
  ~MediaUploadQueue();
  MediaUploadQueue(const MediaUploadQueue &) = delete;
  MediaUploadQueue &operator=(const MediaUploadQueue &) = delete;

  // Notes that the server accepted the unit's intake: its queued photos go on the next run. A target
  // already waiting is not added twice (it goes on the next run even when it was waiting to be tried
  // again). Empty ids are ignored.
  void queueUnitPhotos(const QString &workspaceId, const QString &unitId);
  // The same for the identity media of a trade-in intake.
  void queueTradeInMedia(const QString &workspaceId, const QString &intakeId);
  // The same for the picture of a prescription the server accepted.
  void queuePrescriptionImage(const QString &workspaceId, const QString &prescriptionLocalId);

  // Starts a run in the background unless one is going. Never throws, never waits.
  void kick();
  // Starts a run, or joins the one going, and returns when it has ended.
  QCoro::Task<void> runOnce();

  bool isRunning() const { return run_.isPending(); }
  // Targets noted and not yet taken up (those waiting for their workspace or their next try included).
  QList<Target> waitingTargets() const;

 private:
  struct Entry {
    Target target;
    int failures = 0;
    qint64 dueAtMillis = 0;  // not tried before this time
  };

  QCoro::Task<void> runLoop();
  // The workspace the current repositories of the kind belong to, when they and the kind's client are there.
  std::optional<QString> workspaceFor(TargetKind kind) const;
  // Notes what the device still holds for the current workspace, once per workspace.
  void sweep();
  // The first noted target that is due, of the workspace the current repositories belong to, removed from
  // the list.
  std::optional<Entry> takeNextTarget();
  bool hasDrainableTarget();
  void add(Target target);
  // Notes the target again for a later try.
  void retryLater(Entry entry);
  void armRetryTimer();

  Sources sources_;
  QList<Entry> entries_;
  QSet<QString> sweptWorkspaces_;
  QSet<QString> sweptPrescriptionWorkspaces_;
  std::unique_ptr<Timer> retryTimer_;
  SharedTask<void> run_;
};

// The one queue of the application; the outbox sync notes accepted intakes on it and kicks it.
extern const Provider<std::shared_ptr<MediaUploadQueue>> mediaUploadQueueProvider;

}  // namespace tavro
