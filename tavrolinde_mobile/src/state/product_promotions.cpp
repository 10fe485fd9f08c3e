/*
 * Hands out the till's own provider by reference, so both screens share one list and its
 * invalidation.
 */
#include "tavrolinde_mobile/src/state/product_promotions.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"

#include "tavrolinde_mobile/src/net/promotions_client.h"

namespace tavro {

const FutureProvider<QList<PromotionRule>> &runningPromotionsProvider() { return activePromotionsProvider; }

}  // namespace tavro
