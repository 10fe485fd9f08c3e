/*
 * Sends promotion changes through the management client, and after each accepted change
 * invalidates the list the till prices with. A refusal leaves as an exception from the await, so
 * the invalidation and the true result are both skipped. False therefore means only that there was
 * no client.
 */
#include "tavrolinde_mobile/src/state/promotions.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

namespace {

// A change made here reaches the till at once, not only on its next read of the shop's promotions.
void promotionsChanged(ProviderContainer &container) { container.invalidate(activePromotionsProvider); }

}  // namespace

bool canManagePromotions(ProviderContainer &container) { return container.read(promotionsManagementClientProvider) != nullptr; }

QCoro::Task<std::optional<QList<PromotionProductHit>>> searchPromotionProducts(ProviderContainer &container, QString text) {
  const std::shared_ptr<PromotionsManagementClient> client = container.read(promotionsManagementClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->searchProducts(std::move(text));
}

QCoro::Task<bool> savePromotion(ProviderContainer &container, std::optional<QString> promotionId, Json body) {
  const std::shared_ptr<PromotionsManagementClient> client = container.read(promotionsManagementClientProvider);
  if (!client) co_return false;
  if (promotionId) {
    co_await client->update(std::move(*promotionId), std::move(body));
  } else {
    // Replaces any status the form put in the body, so a new promotion starts active. The update
    // branch leaves the body's status as it came.
    body["status"] = "active";
    co_await client->create(std::move(body));
  }
  // Must follow the await: invalidating earlier could let the till reread the old list and keep
  // it.
  promotionsChanged(container);
  co_return true;
}

QCoro::Task<bool> setPromotionStatus(ProviderContainer &container, QString promotionId, QString status) {
  const std::shared_ptr<PromotionsManagementClient> client = container.read(promotionsManagementClientProvider);
  if (!client) co_return false;
  // The body holds the status alone, for example {"status":"active"}, so no other field of the
  // promotion is sent.
  Json body = Json::object();
  body["status"] = status.toStdString();
  co_await client->update(std::move(promotionId), std::move(body));
  promotionsChanged(container);
  co_return true;
}

QCoro::Task<bool> endPromotion(ProviderContainer &container, QString promotionId) {
  const std::shared_ptr<PromotionsManagementClient> client = container.read(promotionsManagementClientProvider);
  if (!client) co_return false;
  co_await client->end(std::move(promotionId));
  // Without this the till could go on pricing with the ended promotion from its cached list.
  promotionsChanged(container);
  co_return true;
}

}  // namespace tavro
