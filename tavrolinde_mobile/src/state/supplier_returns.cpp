/*
 * Passes the requests about supplier returns on to the returns client. Each function reads the
 * client from the container, gives none if there is no client, and otherwise waits for the one
 * call it stands for. The outer optional says whether the client was asked at all, and the result
 * inside says how that went, so a caller has to check both. Nothing is logged and no provider is
 * updated here.
 */
#include "tavrolinde_mobile/src/state/supplier_returns.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

// The same test that each request below makes for itself, so it suits enabling a button but does
// not replace checking for none: the workspace can change in between.
bool canAskSupplierReturns(ProviderContainer &container) { return container.read(supplierReturnsClientProvider) != nullptr; }

QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnsPageDto>>> readSupplierReturns(ProviderContainer &container,
                                                                                             SupplierReturnsListQuery query) {
  // The local pointer shares ownership of the client, which therefore lives until the answer is in
  // even if the provider moves to another client meanwhile.
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->list(std::move(query));
}

QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnDetailDto>>> readSupplierReturn(ProviderContainer &container,
                                                                                             QString returnId) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->get(std::move(returnId));
}

QCoro::Task<std::optional<SupplierReturnsResult<ReturnableStockDto>>> readReturnableStock(ProviderContainer &container) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->returnableStock();
}

// The lines go to the client unchecked, an empty list included. An accepted return comes back as
// the same detail type that readSupplierReturn gives.
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnDetailDto>>> createSupplierReturn(ProviderContainer &container,
                                                                                               QString supplierId,
                                                                                               QList<SupplierReturnCreateLine> lines) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->create(std::move(supplierId), std::move(lines));
}

// Expects the PIN already hashed, unlike reverseSupplierPayment, which takes the PIN and hashes it
// itself.
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnReopenResult>>> reopenSupplierReturn(ProviderContainer &container,
                                                                                                  QString returnId,
                                                                                                  QString managerPinHash,
                                                                                                  QString managerUserId) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->reopen(std::move(returnId), std::move(managerPinHash), std::move(managerUserId));
}

// The credit is in minor units and is passed on without a range check. A note of none is handed
// over as none, distinct from an empty text.
QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnCreditResult>>> creditSupplierReturn(
    ProviderContainer &container, QString returnId, qint64 creditMinor, QString managerPinHash, QString managerUserId,
    std::optional<QString> note) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->credit(std::move(returnId), creditMinor, std::move(managerPinHash), std::move(managerUserId),
                                    std::move(note));
}

}  // namespace tavro
