// The device's two media upload queues as the pages reach them: a trade-in's identity media and a taken-in
// unit's photos. The queues themselves belong to the sync, which stands above; each implements its view
// here, and the composition root hands this floor the sources of them (wireFloors()), so that a page holds
// only these.
#pragma once

#include "tavrolinde_mobile/src/net/trade_in_media_item.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace tavro {

// The active workspace's queue of trade-in identity media. Store errors throw.
class TradeInMediaQueue {
 public:
  virtual ~TradeInMediaQueue() = default;
  // Replaces the intake's item of the same kind (its attempts start again at 0).
  virtual void enqueue(const QString &intakeId, const QString &unitId, const QueuedTradeInMedia &item) = 0;
  // Rows of the workspace, pending and failed.
  virtual qint64 pendingCount() const = 0;
};

// The active workspace's queue of unit photos. Store errors throw.
class UnitPhotoQueue {
 public:
  virtual ~UnitPhotoQueue() = default;
  // Rows of the workspace still waiting.
  virtual qint64 pendingCount() const = 0;
};

// None until the database is open and a workspace with a slug is active; each is made again when its queue
// is, and throws as its queue's provider does.
extern const Provider<std::shared_ptr<TradeInMediaQueue>> tradeInMediaQueueProvider;
extern const Provider<std::shared_ptr<UnitPhotoQueue>> unitPhotoQueueProvider;

// The queue of this moment, watched through `ref`. Reading a provider above before its source is set is a
// programming fault.
using TradeInMediaQueueSource = std::function<std::shared_ptr<TradeInMediaQueue>(Ref &)>;
using UnitPhotoQueueSource = std::function<std::shared_ptr<UnitPhotoQueue>(Ref &)>;
void setMediaQueueSources(TradeInMediaQueueSource tradeIn, UnitPhotoQueueSource unitPhotos);

}  // namespace tavro
