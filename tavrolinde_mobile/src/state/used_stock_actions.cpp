/*
 * Sends one bulk action for a list of units through the current products client, turning a
 * manager's sign-off into a PIN hash, a user id and a reason. An empty optional means there was no
 * client; a failed request is reported inside the ProductsResult.
 */
#include "tavrolinde_mobile/src/state/used_stock_actions.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canRunUsedStockBulkAction(ProviderContainer &container) { return container.read(productsClientProvider) != nullptr; }

QCoro::Task<std::optional<ProductsResult<qint64>>> runUsedStockBulkAction(ProviderContainer &container, QString action,
                                                                         QStringList unitIds,
                                                                         std::optional<UsedStockSignOff> signOff) {
  const std::shared_ptr<ProductsClient> products = container.read(productsClientProvider);
  if (!products) co_return std::nullopt;
  std::optional<QString> pinHash;
  std::optional<QString> userId;
  std::optional<QString> reason;
  // Nothing here ties the sign-off to `action`, so a caller sending "write_off" must supply it;
  // without one all three values go as none.
  if (signOff) {
    // Only the hash is passed on, not the PIN.
    pinHash = pinAttestationHash(signOff->managerUserId, signOff->pin);
    userId = signOff->managerUserId;
    reason = std::move(signOff->reason);
  }
  co_return co_await products->bulkUnitAction(std::move(action), std::move(unitIds), std::move(pinHash), std::move(userId),
                                              std::move(reason));
}

}  // namespace tavro
