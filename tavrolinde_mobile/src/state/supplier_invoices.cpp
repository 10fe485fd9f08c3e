#include "tavrolinde_mobile/src/state/supplier_invoices.h"

#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canAskSupplierInvoices(ProviderContainer &container) { return container.read(purchasingClientProvider) != nullptr; }

QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDetailDto>>> readSupplierInvoice(ProviderContainer &container,
                                                                                          QString invoiceId) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->getSupplierInvoice(std::move(invoiceId));
}

QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDisputeResultDto>>> setSupplierInvoiceDispute(ProviderContainer &container,
                                                                                                       QString invoiceId,
                                                                                                       bool disputed, QString note) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  PurchasingResult<SupplierInvoiceDisputeResultDto> answer =
      co_await client->setSupplierInvoiceDisputed(std::move(invoiceId), disputed, std::move(note));
  if (answer.isOk()) container.update(purchasingCacheBumpProvider, [](int value) { return value + 1; });
  co_return answer;
}

}  // namespace tavro
