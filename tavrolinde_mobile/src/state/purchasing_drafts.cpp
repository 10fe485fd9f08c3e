/*
 * Reads and saves purchasing drafts with one awaited client call each, answering nullopt when the
 * client is null. The order to receive comes from the general purchasing client, while reading a
 * draft receipt and both saves use the edit client. A successful save raises
 * purchasingCacheBumpProvider, which is how the providers watching it learn to load again.
 */
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"

#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<PurchasingResult<PurchaseOrderDetailDto>>> readPurchaseOrderToReceive(ProviderContainer &container,
                                                                                               QString poId) {
  // This is not the client canEditPurchasingDrafts tests, so that check says nothing about whether
  // this read can be sent.
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->getPurchaseOrder(std::move(poId));
}

QCoro::Task<std::optional<PurchasingResult<GrnEditModel>>> readGoodsReceiptDraft(ProviderContainer &container, QString grnId) {
  const std::shared_ptr<PurchasingEditClient> client = container.read(purchasingEditClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchGrnEditModel(std::move(grnId));
}

bool canEditPurchasingDrafts(ProviderContainer &container) { return container.read(purchasingEditClientProvider) != nullptr; }

QCoro::Task<std::optional<PurchasingResult<std::monostate>>> saveGoodsReceiptDraft(ProviderContainer &container, QString grnId,
                                                                                  Json body) {
  const std::shared_ptr<PurchasingEditClient> client = container.read(purchasingEditClientProvider);
  if (!client) co_return std::nullopt;
  PurchasingResult<std::monostate> answer = co_await client->editGoodsReceipt(std::move(grnId), std::move(body));
  // Only the change of the counter matters, not its value: going from 4 to 5 is enough to rerun
  // its watchers. Raised before the answer, it could make them load the draft as it was before the
  // save.
  if (answer.isOk()) container.update(purchasingCacheBumpProvider, [](int value) { return value + 1; });
  co_return answer;
}

QCoro::Task<std::optional<PurchasingResult<std::monostate>>> savePurchaseOrderDraft(ProviderContainer &container, QString poId,
                                                                                   Json body) {
  const std::shared_ptr<PurchasingEditClient> client = container.read(purchasingEditClientProvider);
  if (!client) co_return std::nullopt;
  PurchasingResult<std::monostate> answer = co_await client->editPurchaseOrder(std::move(poId), std::move(body));
  // Orders and receipts share one counter, so saving an order also reloads receipt reads that
  // watch it. A refused save keeps the counter and returns the error to the form.
  if (answer.isOk()) container.update(purchasingCacheBumpProvider, [](int value) { return value + 1; });
  co_return answer;
}

}  // namespace tavro
