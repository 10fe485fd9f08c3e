/*
 * Sends the IMEI checker's requests through the client that imeiCheckerClientProvider holds. The
 * four coroutines share one shape: read the client, answer none if it is null, else await the
 * client's call and hand on its result. A caller therefore tells three outcomes apart: none, an
 * error from the checker, or the value.
 */
#include "tavrolinde_mobile/src/state/imei_checker.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

// True only for this moment: each request reads the client again for itself and can still answer
// none later.
bool canAskImeiChecker(ProviderContainer &container) { return container.read(imeiCheckerClientProvider) != nullptr; }

QCoro::Task<std::optional<Result<ImeiCheckoutResult, ImeiCheckerError>>> checkOutImeiCheck(ProviderContainer &container, QString imei,
                                                                                          qint64 serviceId) {
  // This copy of the shared pointer lives in the coroutine frame, so the client outlasts the wait
  // even if the container lets it go meanwhile.
  const std::shared_ptr<ImeiCheckerClient> client = container.read(imeiCheckerClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->checkout(std::move(imei), serviceId);
}

QCoro::Task<std::optional<Result<ImeiCheckOrderDetail, ImeiCheckerError>>> readImeiCheckOrder(ProviderContainer &container,
                                                                                             QString orderId) {
  const std::shared_ptr<ImeiCheckerClient> client = container.read(imeiCheckerClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchOrder(std::move(orderId));
}

QCoro::Task<std::optional<Result<ImeiWalletTopupStart, ImeiCheckerError>>> startImeiWalletTopup(ProviderContainer &container,
                                                                                               qint64 amountMinor) {
  const std::shared_ptr<ImeiCheckerClient> client = container.read(imeiCheckerClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->startTopup(amountMinor);
}

QCoro::Task<std::optional<Result<ImeiWalletTopupDetail, ImeiCheckerError>>> readImeiWalletTopup(ProviderContainer &container,
                                                                                               QString topupId) {
  const std::shared_ptr<ImeiCheckerClient> client = container.read(imeiCheckerClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchTopup(std::move(topupId));
}

}  // namespace tavro
