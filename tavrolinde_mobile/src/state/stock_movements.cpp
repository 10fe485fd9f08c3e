/*
 * Reads one page of the ledger through the client, adding the till's branch to the caller's
 * product and kind filters. canReadStockMovements tests the same client for null, so a page can
 * learn beforehand whether a read would be sent.
 */
#include "tavrolinde_mobile/src/state/stock_movements.h"

#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canReadStockMovements(ProviderContainer &container) { return container.read(stockMovementsClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<StockMovementsPage, AuthApiError>>> readStockMovementsPage(ProviderContainer &container, int page,
                                                                                           std::optional<QString> productId,
                                                                                           std::optional<QString> kind) {
  const std::shared_ptr<StockMovementsClient> client = container.read(stockMovementsClientProvider);
  if (!client) co_return std::nullopt;
  const std::optional<BranchContext> branch = container.read(branchContextProvider);
  // Without a branch context the branch filter stays none, which asks about every branch.
  std::optional<QString> branchId = branch ? std::optional<QString>(branch->branchId) : std::nullopt;
  co_return co_await client->list(page, std::move(branchId), std::move(productId), std::move(kind));
}

}  // namespace tavro
