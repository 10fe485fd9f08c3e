#include "tavrolinde_mobile/src/sync/media_upload_queue.h"

#include "tavrolinde_mobile/src/net/trade_in_media_client.h"
#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/sync/trade_in_media_upload.h"
#include "tavrolinde_mobile/src/sync/unit_photo_upload.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

MediaUploadQueue::MediaUploadQueue(Sources sources) : sources_(std::move(sources)) {}

void MediaUploadQueue::add(Target target) {
  if (target.id.isEmpty() || target.workspaceId.isEmpty()) return;
  if (!targets_.contains(target)) targets_.append(std::move(target));
}

void MediaUploadQueue::queueUnitPhotos(const QString &workspaceId, const QString &unitId) {
  add(Target{TargetKind::unitPhotos, workspaceId, unitId});
}

void MediaUploadQueue::queueTradeInMedia(const QString &workspaceId, const QString &intakeId) {
  add(Target{TargetKind::tradeInMedia, workspaceId, intakeId});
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

std::optional<MediaUploadQueue::Target> MediaUploadQueue::takeNextTarget() {
  for (qsizetype index = 0; index < targets_.size(); ++index) {
    const Target &target = targets_.at(index);
    std::optional<QString> workspace;
    if (target.kind == TargetKind::unitPhotos) {
      const auto repository = sources_.unitPhotos ? sources_.unitPhotos() : nullptr;
      if (repository && sources_.productUnitsClient && sources_.productUnitsClient()) {
        workspace = repository->workspaceId();
      }
    } else {
      const auto repository = sources_.tradeInMedia ? sources_.tradeInMedia() : nullptr;
      if (repository && sources_.tradeInMediaClient && sources_.tradeInMediaClient()) {
        workspace = repository->workspaceId();
      }
    }
    if (workspace && *workspace == target.workspaceId) return targets_.takeAt(index);
  }
  return std::nullopt;
}

QCoro::Task<void> MediaUploadQueue::runLoop() {
  for (;;) {
    while (const std::optional<Target> target = takeNextTarget()) {
      if (target->kind == TargetKind::unitPhotos) {
        co_await uploadQueuedUnitPhotos(sources_.productUnitsClient(), sources_.unitPhotos(), target->id);
      } else {
        co_await uploadQueuedTradeInMedia(sources_.tradeInMediaClient(), target->id, sources_.tradeInMedia());
      }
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
}

bool MediaUploadQueue::hasDrainableTarget() {
  std::optional<Target> next = takeNextTarget();
  if (!next) return false;
  targets_.prepend(std::move(*next));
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
      sources.afterRun = [ref, alive] {
        if (*alive && ref.mounted()) Ref(ref).invalidate(failedTradeInMediaProvider);
      };
      return std::make_shared<MediaUploadQueue>(std::move(sources));
    }};

}  // namespace tavro
