/*
 * Sends each attachment request through the client held in the container: the client is read, a
 * null one ends the coroutine with nullopt, and otherwise the arguments move into a single awaited
 * call. The outer optional says whether anything was sent and the inner result how it went, so a
 * refused request comes back as a present value holding an error. Goods receipts and supplier
 * returns use separate client providers and separate bump functions, and a bump follows only an
 * addition or deletion that succeeded.
 */
#include "tavrolinde_mobile/src/state/purchasing_attachments.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canAskGoodsReceiptAttachments(ProviderContainer &container) { return container.read(purchasingClientProvider) != nullptr; }

bool canAskSupplierReturnAttachments(ProviderContainer &container) {
  return container.read(supplierReturnsClientProvider) != nullptr;
}

// The strings and bytes are taken by value so that the coroutine owns them while it is suspended.
// The container is a reference used again after the await, so it has to outlive the task.
QCoro::Task<std::optional<PurchasingResult<GoodsReceiptAttachmentDto>>> addGoodsReceiptAttachment(ProviderContainer &container,
                                                                                                 QString grnId, QByteArray bytes,
                                                                                                 QString contentType,
                                                                                                 QString fileName) {
  // The local shared_ptr keeps this client alive across the await, even if the provider is given
  // another one meanwhile.
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  // The client takes the receipt id last, whereas this function takes it first. Three of the four
  // arguments are QString, so a swapped pair would still compile.
  PurchasingResult<GoodsReceiptAttachmentDto> answer =
      co_await client->uploadGrnAttachment(std::move(bytes), std::move(contentType), std::move(fileName), std::move(grnId));
  // The bump waits for the answer, so a reread it causes starts after the server has the new file;
  // an error leaves the counter alone.
  if (answer.isOk()) bumpGoodsReceiptAttachments(container);
  co_return answer;
}

QCoro::Task<std::optional<PurchasingResult<GoodsReceiptAttachmentFile>>> fetchGoodsReceiptAttachment(ProviderContainer &container,
                                                                                                    QString grnId,
                                                                                                    QString attachmentId,
                                                                                                    QString fileName) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  // A download changes nothing on the server, so the result passes straight through without a
  // bump.
  co_return co_await client->downloadGrnAttachment(std::move(grnId), std::move(attachmentId), std::move(fileName));
}

QCoro::Task<std::optional<PurchasingResult<std::monostate>>> deleteGoodsReceiptAttachment(ProviderContainer &container, QString grnId,
                                                                                         QString attachmentId) {
  const std::shared_ptr<PurchasingClient> client = container.read(purchasingClientProvider);
  if (!client) co_return std::nullopt;
  // Success carries no data, hence std::monostate: callers can only ask whether the result is ok
  // or read its error.
  PurchasingResult<std::monostate> answer = co_await client->deleteGrnAttachment(std::move(grnId), std::move(attachmentId));
  if (answer.isOk()) bumpGoodsReceiptAttachments(container);
  co_return answer;
}

QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnAttachmentDto>>> addSupplierReturnAttachment(
    ProviderContainer &container, QString returnId, QByteArray bytes, QString fileName, QString contentType) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  // Here the id goes first and the file name before the content type, the reverse of the goods
  // receipt upload, so the two calls cannot be copied from one another.
  SupplierReturnsResult<SupplierReturnAttachmentDto> answer =
      co_await client->uploadAttachment(std::move(returnId), std::move(bytes), std::move(fileName), std::move(contentType));
  if (answer.isOk()) bumpSupplierReturnAttachments(container);
  co_return answer;
}

QCoro::Task<std::optional<SupplierReturnsResult<SupplierReturnAttachmentFile>>> fetchSupplierReturnAttachment(
    ProviderContainer &container, QString returnId, QString attachmentId, QString fileName) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->downloadAttachment(std::move(returnId), std::move(attachmentId), std::move(fileName));
}

QCoro::Task<std::optional<SupplierReturnsResult<std::monostate>>> deleteSupplierReturnAttachment(ProviderContainer &container,
                                                                                                QString returnId,
                                                                                                QString attachmentId) {
  const std::shared_ptr<SupplierReturnsClient> client = container.read(supplierReturnsClientProvider);
  if (!client) co_return std::nullopt;
  SupplierReturnsResult<std::monostate> answer = co_await client->deleteAttachment(std::move(returnId), std::move(attachmentId));
  // Uses the supplier returns' own bump; the goods receipt one would leave this list unread after
  // a deletion.
  if (answer.isOk()) bumpSupplierReturnAttachments(container);
  co_return answer;
}

}  // namespace tavro
