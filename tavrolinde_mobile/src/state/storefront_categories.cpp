/*
 * Reads and renames categories through the active workspace's client, looked up anew at each call.
 * An empty optional means there was no client and nothing was asked; otherwise the client's own
 * result, error included, is passed on.
 */
#include "tavrolinde_mobile/src/state/storefront_categories.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canAskStorefrontCategories(ProviderContainer &container) {
  return container.read(productCategoriesClientProvider) != nullptr;
}

QCoro::Task<std::optional<Result<StorefrontCategoryAxis, CategoryError>>> readStorefrontCategories(ProviderContainer &container) {
  // The container is used only before the wait; this shared pointer then keeps the client alive
  // until the answer arrives.
  const std::shared_ptr<ProductCategoriesClient> client = container.read(productCategoriesClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchAxis();
}

QCoro::Task<std::optional<Result<CategoryRenameResult, CategoryError>>> renameStorefrontCategory(ProviderContainer &container,
                                                                                                 QString from, QString to) {
  const std::shared_ptr<ProductCategoriesClient> client = container.read(productCategoriesClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->rename(std::move(from), std::move(to));
}

}  // namespace tavro
