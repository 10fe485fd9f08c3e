/*
 * Forwards the warranty pages' requests to the warranty client, looked up anew on each call and
 * null without a workspace. The outer optional tells whether a request was made at all, and the
 * Result inside it tells how it went, so callers check them in that order. Nothing is cached:
 * after a change, a page has to read again to see it.
 */
#include "tavrolinde_mobile/src/state/warranty.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canAskWarranty(ProviderContainer &container) { return container.read(warrantyClientProvider) != nullptr; }

QCoro::Task<std::optional<WarrantyClaimsRead>> readWarrantyClaims(ProviderContainer &container, std::optional<QString> status) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  // Both tasks are created before the first await, and a QCoro task starts running when it is
  // created, so the two requests overlap and the wait is about that of the slower one. Awaiting
  // each call where it is made would run them one after the other.
  QCoro::Task<Result<WarrantySummaryDto, WarrantyError>> summaryCall = client->summary();
  QCoro::Task<Result<QList<WarrantyClaimDto>, WarrantyError>> listCall = client->list(std::move(status));
  Result<WarrantySummaryDto, WarrantyError> summary = co_await std::move(summaryCall);
  Result<QList<WarrantyClaimDto>, WarrantyError> claims = co_await std::move(listCall);
  // The two results stay independent: the counts can fail while the list succeeds, or the other
  // way round, so a page has to check each.
  co_return WarrantyClaimsRead{std::move(summary), std::move(claims)};
}

QCoro::Task<std::optional<Result<WarrantyClaimDetailDto, WarrantyError>>> readWarrantyClaim(ProviderContainer &container,
                                                                                            QString claimId) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->detail(std::move(claimId));
}

QCoro::Task<std::optional<Result<WarrantyLookupDto, WarrantyError>>> lookUpWarrantyDevice(ProviderContainer &container,
                                                                                          std::optional<QString> imei,
                                                                                          std::optional<QString> serial) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->lookup(std::move(imei), std::move(serial));
}

QCoro::Task<std::optional<Result<WarrantyCreateResultDto, WarrantyError>>> openWarrantyClaim(ProviderContainer &container,
                                                                                             WarrantyCreateInput input) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->create(std::move(input));
}

QCoro::Task<std::optional<Result<void, WarrantyError>>> moveWarrantyClaim(ProviderContainer &container, QString claimId,
                                                                          WarrantyTransitionInput input) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->transition(std::move(claimId), std::move(input));
}

// The PIN itself is not put into the input; only the hash made from it and the manager's id goes
// on to the client. Values the caller left in those two input fields are overwritten.
QCoro::Task<std::optional<Result<void, WarrantyError>>> correctWarrantyClaim(ProviderContainer &container, QString claimId,
                                                                             WarrantyCorrectInput input, QString managerUserId,
                                                                             QString pin) {
  const std::shared_ptr<WarrantyClient> client = container.read(warrantyClientProvider);
  if (!client) co_return std::nullopt;
  // The hash has to be made before the next line moves the manager's id away; in the other order
  // it would be computed from a moved-from string.
  input.managerPinHash = pinAttestationHash(managerUserId, pin);
  input.managerUserId = std::move(managerUserId);
  co_return co_await client->correct(std::move(claimId), std::move(input));
}

}  // namespace tavro
