/*
 * Each call reads the share client from the container at that moment and forwards the sale's
 * server id to it, and an absent client turns into an empty answer before any request is made.
 */
#include "tavrolinde_mobile/src/state/sale_share.h"

#include <memory>
#include <utility>

namespace tavro {

bool canShareSaleDocuments(ProviderContainer &container) { return container.read(saleShareClientProvider) != nullptr; }

QCoro::Task<std::optional<QString>> saleInvoiceLink(ProviderContainer &container, QString serverSaleId) {
  // This copy of the pointer lives in the coroutine, so the client outlasts the wait even if the
  // provider lets go of it meanwhile.
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->invoiceLink(std::move(serverSaleId));
}

std::function<QCoro::Task<std::optional<QString>>()> saleInvoiceLinkReader(ProviderContainer &container,
                                                                           QString serverSaleId) {
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) return {};
  // The reader shares ownership of the client and stays with it even if the provider later holds
  // another. The id is passed on without being moved, so the button can ask more than once.
  return [client, id = std::move(serverSaleId)]() -> QCoro::Task<std::optional<QString>> { return client->invoiceLink(id); };
}

QCoro::Task<SaleShareLink> saleInvoiceLinkAndNo(ProviderContainer &container, QString serverSaleId) {
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) co_return SaleShareLink{};
  co_return co_await client->invoiceLinkAndSaleNo(std::move(serverSaleId));
}

QCoro::Task<std::optional<Result<std::monostate, AuthApiError>>> emailSaleReceipt(ProviderContainer &container,
                                                                                  QString serverSaleId, QString email) {
  const std::shared_ptr<SaleShareClient> client = container.read(saleShareClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->emailReceipt(std::move(serverSaleId), std::move(email));
}

}  // namespace tavro
