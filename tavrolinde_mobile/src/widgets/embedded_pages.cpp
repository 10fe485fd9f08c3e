/*
 * Keeps the page makers in a FloorHook slot, which setEmbeddedPageMakers() has to fill before
 * embeddedPageMakers() is first called.
 */
#include "tavrolinde_mobile/src/widgets/embedded_pages.h"

#include "tavrolinde_mobile/src/util/floor_hook.h"

#include <utility>

namespace tavro {

void setEmbeddedPageMakers(EmbeddedPageMakers makers) { FloorHook<EmbeddedPageMakers>::set(std::move(makers)); }

const EmbeddedPageMakers &embeddedPageMakers() {
  return FloorHook<EmbeddedPageMakers>::wired("embeddedPageMakers: no page makers wired (wireFloors)");
}

}  // namespace tavro
