// The shop's promotions ("/home/promotions"), for owners and admins: filtered by status, created, edited,
// paused, resumed and ended. The counter fetches and applies the active ones on its own.
#pragma once

#include "tavrolinde_mobile/src/state/promotions.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QString>

#include <optional>

namespace tavro {

bool canSeePromotions(const std::optional<QString> &role);
// "12.5% off", "15% off" (one decimal, halves away from zero), or "Tk 50.00 off/unit".
QString promotionDiscountLabel(const PromotionAdmin &promotion, bool bengali);
// "Whole store", "Category: …" ("Brand: …" outside a pharmacy), "Product: …", with "—" for nothing.
QString promotionScopeLabel(const PromotionAdmin &promotion, BusinessVertical vertical, bool bengali);

}  // namespace tavro
