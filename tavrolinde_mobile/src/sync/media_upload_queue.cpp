#include "tavrolinde_mobile/src/sync/media_upload_queue.h"

#include "tavrolinde_mobile/src/net/prescriptions_client.h"
#include "tavrolinde_mobile/src/net/trade_in_media_client.h"
#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/sync/prescription_image_upload.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <algorithm>
#include <limits>

namespace tavro {

MediaUploadQueue::MediaUploadQueue(Sources sources) : sources_(std::move(sources)) {
  if (!sources_.clock) sources_.clock = &systemClock();
}

MediaUploadQueue::~MediaUploadQueue() = default;

void MediaUploadQueue::add(Target target) {
  if (target.id.isEmpty() || target.workspaceId.isEmpty()) return;
  for (Entry &entry : entries_) {
    if (entry.target == target) {
      entry.dueAtMillis = 0;
      return;
    }
  }
  entries_.append(Entry{std::move(target), 0, 0});
}

void MediaUploadQueue::queueUnitPhotos(const QString &workspaceId, const QString &unitId) {
  add(Target{TargetKind::unitPhotos, workspaceId, unitId});
}

void MediaUploadQueue::queueTradeInMedia(const QString &workspaceId, const QString &intakeId) {
  add(Target{TargetKind::tradeInMedia, workspaceId, intakeId});
}

void MediaUploadQueue::queuePrescriptionImage(const QString &workspaceId, const QString &prescriptionLocalId) {
  add(Target{TargetKind::prescriptionImage, workspaceId, prescriptionLocalId});
}

QList<MediaUploadQueue::Target> MediaUploadQueue::waitingTargets() const {
  QList<Target> targets;
  targets.reserve(entries_.size());
  for (const Entry &entry : entries_) targets.append(entry.target);
  return targets;
}

void MediaUploadQueue::kick() {
  // A run going takes up what was queued meanwhile before it ends.
  if (run_.isPending()) return;
  fireAndForget(runOnce(), QStringLiteral("sync.media_upload_queue"));
}

QCoro::Task<void> MediaUploadQueue::runOnce() {
  // The queue is kept alive by its own run: the provider may drop it while an upload is in flight.
  std::shared_ptr<MediaUploadQueue> self = shared_from_this();
  return run_.run([self]() -> QCoro::Task<void> { return self->runLoop(); });
}

std::optional<QString> MediaUploadQueue::workspaceFor(TargetKind kind) const {
  if (kind == TargetKind::unitPhotos) {
    const auto repository = sources_.unitPhotos ? sources_.unitPhotos() : nullptr;
    if (repository && sources_.productUnitsClient && sources_.productUnitsClient()) return repository->workspaceId();
  } else if (kind == TargetKind::tradeInMedia) {
    const auto repository = sources_.tradeInMedia ? sources_.tradeInMedia() : nullptr;
    if (repository && sources_.tradeInMediaClient && sources_.tradeInMediaClient()) return repository->workspaceId();
  } else {
    const auto repository = sources_.prescriptionImages ? sources_.prescriptionImages() : nullptr;
    if (repository && sources_.prescriptionsClient && sources_.prescriptionsClient()) return repository->workspaceId();
  }
  return std::nullopt;
}

void MediaUploadQueue::sweep() {
  // Prescriptions on their own: a queue wired without them sweeps the other kinds as before.
  if (const std::optional<QString> workspace = workspaceFor(TargetKind::prescriptionImage);
      workspace && !sweptPrescriptionWorkspaces_.contains(*workspace)) {
    try {
      for (const QString &id : sources_.prescriptionImages()->prescriptionsReadyToUpload()) {
        queuePrescriptionImage(*workspace, id);
      }
      sweptPrescriptionWorkspaces_.insert(*workspace);
    } catch (...) {
      reportError(describeException(std::current_exception()), QString(), QStringLiteral("sync.media_upload_sweep"));
    }
  }
  const std::optional<QString> workspace = workspaceFor(TargetKind::unitPhotos);
  if (!workspace || sweptWorkspaces_.contains(*workspace) || workspaceFor(TargetKind::tradeInMedia) != workspace) {
    return;
  }
  try {
    for (const QString &unitId : sources_.unitPhotos()->unitsReadyToUpload()) queueUnitPhotos(*workspace, unitId);
    for (const QString &intakeId : sources_.tradeInMedia()->intakesReadyToUpload()) {
      queueTradeInMedia(*workspace, intakeId);
    }
    sweptWorkspaces_.insert(*workspace);
  } catch (...) {
    // Swept again on the next run.
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("sync.media_upload_sweep"));
  }
}

std::optional<MediaUploadQueue::Entry> MediaUploadQueue::takeNextTarget() {
  const qint64 now = sources_.clock->nowMillis();
  for (qsizetype index = 0; index < entries_.size(); ++index) {
    const Entry &entry = entries_.at(index);
    if (entry.dueAtMillis > now) continue;
    if (workspaceFor(entry.target.kind) == entry.target.workspaceId) return entries_.takeAt(index);
  }
  return std::nullopt;
}

void MediaUploadQueue::retryLater(Entry entry) {
  for (const Entry &waiting : entries_) {
    if (waiting.target == entry.target) return;  // noted anew while it uploaded: it goes as that says
  }
  ++entry.failures;
  const int doublings = std::min(entry.failures - 1, 16);
  const qint64 delay = std::min<qint64>(kFirstRetryDelay.count() << doublings, kMaxRetryDelay.count());
  entry.dueAtMillis = sources_.clock->nowMillis() + delay;
  entries_.append(std::move(entry));
}

void MediaUploadQueue::armRetryTimer() {
  // Only waits still to come: a run takes up every target that is due before it ends, and one that is due
  // but of another workspace waits for a kick once that workspace is back.
  const qint64 now = sources_.clock->nowMillis();
  qint64 due = std::numeric_limits<qint64>::max();
  for (const Entry &entry : entries_) {
    if (entry.dueAtMillis > now) due = std::min(due, entry.dueAtMillis);
  }
  TimerFactory *timers = sources_.timers.get();
  if (due == std::numeric_limits<qint64>::max() || !timers) {
    if (retryTimer_) retryTimer_->stop();
    return;
  }
  if (!retryTimer_) {
    // The timer belongs to the queue and dies with it, so the callback never outlives it.
    retryTimer_ = timers->createTimer(TimerKind::SingleShot, [this] { kick(); });
  }
  retryTimer_->start(std::chrono::milliseconds(due - now));
}

QCoro::Task<void> MediaUploadQueue::runLoop() {
  for (;;) {
    sweep();
    while (std::optional<Entry> entry = takeNextTarget()) {
      const Target &target = entry->target;
      bool remains = true;
      if (target.kind == TargetKind::unitPhotos) {
        const std::shared_ptr<QueuedUnitPhotosRepository> repository = sources_.unitPhotos();
        co_await uploadQueuedUnitPhotos(sources_.productUnitsClient(), repository, target.id);
        try {
          remains = !repository || repository->hasPhotosFor(target.id);
        } catch (...) {
        }
      } else if (target.kind == TargetKind::prescriptionImage) {
        const std::shared_ptr<QueuedPrescriptionImagesRepository> repository = sources_.prescriptionImages();
        co_await uploadQueuedPrescriptionImages(sources_.prescriptionsClient(), repository, target.id);
        try {
          remains = !repository || repository->hasFor(target.id);
        } catch (...) {
        }
      } else {
        const std::shared_ptr<QueuedTradeInMediaRepository> repository = sources_.tradeInMedia();
        co_await uploadQueuedTradeInMedia(sources_.tradeInMediaClient(), target.id, repository);
        try {
          // Pending items only: a retired one waits for the user.
          remains = !repository || repository->hasFor(target.id);
        } catch (...) {
        }
      }
      if (remains) retryLater(std::move(*entry));
    }
    if (sources_.afterRun) {
      try {
        sources_.afterRun();
      } catch (...) {
        // Refreshing what the interface shows must never end the queue's run with an error.
      }
    }
    // Whoever listened to that refresh may have queued more while this run still counts as going.
    if (!hasDrainableTarget()) break;
  }
  armRetryTimer();
}

bool MediaUploadQueue::hasDrainableTarget() {
  std::optional<Entry> next = takeNextTarget();
  if (!next) return false;
  entries_.prepend(std::move(*next));
  return true;
}

const Provider<std::shared_ptr<MediaUploadQueue>> mediaUploadQueueProvider{
    QStringLiteral("mediaUploadQueueProvider"), [](Ref &ref) {
      // The lookups read the providers of the moment; this provider watches nothing, so its Ref stays
      // mounted for the container's life and the queue keeps what it was told across workspace switches.
      auto alive = std::make_shared<bool>(true);
      ref.onDispose([alive] { *alive = false; });
      auto lookup = [ref, alive](const auto &provider) {
        using Value = std::decay_t<decltype(Ref(ref).read(provider))>;
        if (!*alive || !ref.mounted()) return Value{};
        try {
          return Ref(ref).read(provider);
        } catch (...) {
          return Value{};
        }
      };
      MediaUploadQueue::Sources sources;
      sources.productUnitsClient = [lookup] { return lookup(productUnitsClientProvider); };
      sources.unitPhotos = [lookup] { return lookup(queuedUnitPhotosRepositoryProvider); };
      sources.tradeInMediaClient = [lookup] { return lookup(tradeInMediaClientProvider); };
      sources.tradeInMedia = [lookup] { return lookup(queuedTradeInMediaRepositoryProvider); };
      sources.prescriptionsClient = [lookup] { return lookup(prescriptionsClientProvider); };
      sources.prescriptionImages = [lookup] { return lookup(queuedPrescriptionImagesRepositoryProvider); };
      sources.afterRun = [ref, alive] {
        if (*alive && ref.mounted()) Ref(ref).invalidate(failedTradeInMediaProvider);
      };
      sources.clock = ref.read(clockProvider);
      if (TimerFactory *timers = ref.read(timerFactoryProvider)) sources.timers = timers->handle();
      return std::make_shared<MediaUploadQueue>(std::move(sources));
    }};

}  // namespace tavro
