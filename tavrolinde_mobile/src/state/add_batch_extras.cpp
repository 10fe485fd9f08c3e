/*
 * Reads both extras through whatever the provider container holds at the moment of the call, so
 * nothing is cached here and a null repository or client becomes an empty result.
 */
#include "tavrolinde_mobile/src/state/add_batch_extras.h"

#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

std::optional<qint64> readLastLotCostMinor(const ProductRepository *repository, const QString &productId) {
  if (!repository || productId.isEmpty()) return std::nullopt;
  const std::optional<qint64> cost = repository->lastRecordedLotCostMinor(productId);
  // A recorded cost of 0 or less counts as no cost: 0 and -5 both give none, while 1250 is
  // returned as it is.
  if (!cost || *cost <= 0) return std::nullopt;
  return cost;
}

std::optional<qint64> readLastLotCostMinor(ProviderContainer &container, const QString &productId) {
  const std::shared_ptr<ProductRepository> repository = container.read(productRepositoryProvider);
  return readLastLotCostMinor(repository.get(), productId);
}

bool canQuickAddSupplier(ProviderContainer &container) { return container.read(purchasingClientProvider) != nullptr; }

QCoro::Task<std::optional<PurchasingResult<SupplierDto>>> quickAddSupplier(ProviderContainer &container, SupplierWriteBody body) {
  // The local shared pointer lives in the coroutine frame and so keeps the client alive until the
  // server has answered.
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->createSupplier(std::move(body));
}

}  // namespace tavro
