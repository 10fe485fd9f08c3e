/*
 * Each provider gets its queue by calling a source function held in FloorHook under that
 * function's own type. setMediaQueueSources has to run before either provider is first read. The
 * provider passes on its own Ref, so whatever the source watches through it rebuilds that
 * provider.
 */
#include "tavrolinde_mobile/src/state/media_queues.h"

#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

void setMediaQueueSources(TradeInMediaQueueSource tradeIn, UnitPhotoQueueSource unitPhotos) {
  FloorHook<TradeInMediaQueueSource>::set(std::move(tradeIn));
  FloorHook<UnitPhotoQueueSource>::set(std::move(unitPhotos));
}

const Provider<std::shared_ptr<TradeInMediaQueue>> tradeInMediaQueueProvider{
    QStringLiteral("tradeInMediaQueueProvider"), [](Ref &ref) -> std::shared_ptr<TradeInMediaQueue> {
      return FloorHook<TradeInMediaQueueSource>::wired("tradeInMediaQueueProvider: no queue source wired (wireFloors)")(ref);
    }};

const Provider<std::shared_ptr<UnitPhotoQueue>> unitPhotoQueueProvider{
    QStringLiteral("unitPhotoQueueProvider"), [](Ref &ref) -> std::shared_ptr<UnitPhotoQueue> {
      return FloorHook<UnitPhotoQueueSource>::wired("unitPhotoQueueProvider: no queue source wired (wireFloors)")(ref);
    }};

}  // namespace tavro
