// Promotions as the management page and its form change them, each request sent at once: a product search
// for a product-wide promotion, saving a new promotion (it starts active) or a change to one, a status
// change and ending one. Each answers false (none for the search) when no workspace is active, and then
// sends nothing; a refusal is thrown as the client's PromotionsApiException.
#pragma once

#include "tavrolinde_mobile/src/net/promotions_client.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether promotions can be managed now: a workspace is active.
bool canManagePromotions(ProviderContainer &container);
QCoro::Task<std::optional<QList<PromotionProductHit>>> searchPromotionProducts(ProviderContainer &container, QString text);
// Without an id the body is created with the status "active"; with one it changes that promotion.
QCoro::Task<bool> savePromotion(ProviderContainer &container, std::optional<QString> promotionId, Json body);
QCoro::Task<bool> setPromotionStatus(ProviderContainer &container, QString promotionId, QString status);
QCoro::Task<bool> endPromotion(ProviderContainer &container, QString promotionId);

}  // namespace tavro
