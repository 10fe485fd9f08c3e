// The promotions running now, as the product page shows them beside a product and its batches: the same
// list the counter prices with, read from the server once and again only when the workspace's client
// changes or the list is invalidated.
#pragma once

#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>

namespace tavro {

// The provider to watch; empty without a workspace.
const FutureProvider<QList<PromotionRule>> &runningPromotionsProvider();

}  // namespace tavro
