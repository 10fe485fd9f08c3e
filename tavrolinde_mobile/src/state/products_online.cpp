/*
 * Passes product and unit requests to the workspace's clients, which are read from the container
 * at each call. Where an answer has two layers, the outer none means nothing was sent, and a
 * failure the client met sits in the inner result. Parameters taken by value live in the coroutine
 * frame, and the shared pointer held there keeps the client alive across the await. Work on device
 * data that follows a server answer goes through a container handle, not the reference. Received
 * units take another route, into the outbox.
 */
#include "tavrolinde_mobile/src/state/products_online.h"

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>

#include <exception>
#include <memory>
#include <stdexcept>

namespace tavro {

bool canAskProducts(ProviderContainer &container) { return container.read(productsClientProvider) != nullptr; }

QCoro::Task<std::optional<QList<ExistingProductMatch>>> findExistingProducts(ProviderContainer &container, QString name) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  // An empty list means the client was asked and gave no match; none means it could not be asked.
  co_return co_await client->searchExisting(std::move(name));
}

QCoro::Task<std::optional<ProductsResult<ProductGallery>>> readProductGallery(ProviderContainer &container, QString productId) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->fetchProductGallery(std::move(productId));
}

QCoro::Task<std::optional<ProductsResult<QList<ProductGalleryImage>>>> uploadProductPhoto(ProviderContainer &container,
                                                                                         CapturedPhoto photo, QString productId) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->uploadProductImage(std::move(photo), std::move(productId));
}

QCoro::Task<std::optional<ProductsResult<QList<ProductGalleryImage>>>> setProductPhotos(ProviderContainer &container,
                                                                                       QStringList keys, QString productId) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->setProductGallery(std::move(keys), std::move(productId));
}

QCoro::Task<std::optional<QList<VariantSiblingSummary>>> readVariantSiblings(ProviderContainer &container, QString groupId) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  // Asked once the answer is in: the container may have gone while it was awaited.
  ProductsClient::VariantGroupsOnDevice onDevice = [handle = container.handle()](const QStringList &ids) {
    // Filled with product id to group id. An id left out means the device could tell nothing about
    // that product.
    QHash<QString, QString> groups;
    ProviderContainer *live = handle.get();
    // The container is gone, so the empty map is returned and no repository is touched.
    if (!live) return groups;
    try {
      if (const std::shared_ptr<ProductRepository> products = live->read(productRepositoryProvider)) {
        // A product held without a group is entered with an empty string, which keeps "known to be
        // in no group" apart from "not held here". With p1 in g1, p2 in no group and p3 not found,
        // the map is p1 to g1 and p2 to empty.
        for (const Product &product : products->findByIds(ids)) groups.insert(product.id, product.variantGroupId.value_or(QString()));
      }
    } catch (const std::exception &) {
      // No catalogue open: only what the answer names is checked.
    }
    return groups;
  };
  // The lookup is moved into the client, which calls it with the ids it wants checked. It owns its
  // handle, so it does not depend on this function's container reference.
  co_return co_await client->listByVariantGroup(std::move(groupId), std::move(onDevice));
}

QCoro::Task<ProductsResult<void>> linkProductToVariantGroup(ProviderContainer &container, QString productId,
                                                            ProductVariantLink link) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  // This return type has no outer optional, so a missing workspace has to be an error value; a
  // caller that checks only the result still sees that nothing was linked.
  if (!client) co_return Err(ProductsError::missingWorkspace());
  co_return co_await client->updateProduct(std::move(productId), std::move(link));
}

QCoro::Task<std::optional<ProductsResult<qint64>>> serializeProductUnits(ProviderContainer &container, QString productId,
                                                                        QList<SerializeUnitInput> units) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->serializeUnits(std::move(productId), std::move(units));
}

QCoro::Task<std::optional<ProductsResult<qint64>>> repriceProductUnitsOnline(ProviderContainer &container, QString productId) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->repriceUnits(std::move(productId));
}

QCoro::Task<std::optional<ProductsResult<BulkSerializeResult>>> serializeWholeCatalog(ProviderContainer &container) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  // Takes no product id: the request covers the whole catalogue, so a caller should have any
  // confirmation it wants before calling.
  co_return co_await client->bulkSerialize();
}

QCoro::Task<std::optional<ProductsResult<QString>>> updateProductUnit(ProviderContainer &container, QString unitId,
                                                                     UpdateUnitInput input) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->updateUnit(std::move(unitId), std::move(input));
}

QCoro::Task<QStringList> uploadUnitPhotos(ProviderContainer &container, QList<CapturedPhoto> photos, QString unitId) {
  const std::shared_ptr<ProductUnitsClient> client = container.read(productUnitsClientProvider);
  // The plain list has no place for "not sent", so this throws; as the function is a coroutine,
  // the exception reaches the caller when it awaits the task.
  if (!client) throw std::runtime_error("no unit photos client");
  const QList<UploadedUnitPhoto> stored = co_await client->uploadPhotos(std::move(photos), std::move(unitId));
  QStringList keys;
  // Only the photos the client reports as stored give a key, so the list can be shorter than
  // `photos` and its positions need not match those of the input.
  for (const UploadedUnitPhoto &photo : stored) keys.append(photo.key);
  co_return keys;
}

QCoro::Task<std::optional<Json>> readUnitDossier(ProviderContainer &container, QString unitId) {
  const std::shared_ptr<ProductUnitsClient> client = container.read(productUnitsClientProvider);
  if (!client) co_return std::nullopt;
  // No client and no record look the same to the caller: both come back as none.
  co_return co_await client->fetchDossier(std::move(unitId));
}

QCoro::Task<std::optional<ProductsResult<QString>>> purgeProductUnit(ProviderContainer &container, QString unitId,
                                                                    QString managerUserId, QString pin,
                                                                    std::optional<QString> reason) {
  const std::shared_ptr<ProductsClient> client = container.read(productsClientProvider);
  if (!client) co_return std::nullopt;
  // Taken before the await, while the container is certainly there; after it, the handle is the
  // way to learn whether the container still exists.
  const ProviderContainerHandle handle = container.handle();
  // Computed before `managerUserId` is moved into the request below. The PIN itself is not passed
  // to the client, only this hash.
  const QString hash = pinAttestationHash(managerUserId, pin);
  // `unitId` is copied rather than moved because the local deletion below needs it again.
  ProductsResult<QString> answer = co_await client->purgeUnit(unitId, hash, std::move(managerUserId), std::move(reason));
  ProviderContainer *live = handle.get();
  // The device's row goes only after the server's success. Deleting it first would lose the local
  // copy of a unit the server may refuse to purge. If the container has gone meanwhile, the local
  // step is skipped and the answer is still returned.
  if (answer.isOk() && live) {
    try {
      if (const std::shared_ptr<ProductUnitRepository> repository = live->read(productUnitRepositoryProvider)) {
        repository->deleteLocal(unitId);
      }
    } catch (const std::exception &error) {
      // Caught here so that a local failure cannot turn a purge the server has already done into a
      // failed answer, which could lead the user to repeat it.
      reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("inventory.unit_purge_local"));
    }
  }
  // The server's answer, unchanged by whatever happened to the local copy.
  co_return answer;
}

bool canQueueProductUnits(ProviderContainer &container) {
  try {
    // Reading the writer throws StateError while it is not ready, and that is taken as "no". Other
    // exceptions pass through, so a real fault is not mistaken for a closed database.
    return container.read(outboxWriterProvider) != nullptr;
  } catch (const StateError &) {
    return false;
  }
}

void queueProductUnits(ProviderContainer &container, const QList<std::pair<QString, Json>> &rows, const QString &workspaceId) {
  const std::shared_ptr<OutboxWriter> writer = container.read(outboxWriterProvider);
  // The same type that canQueueProductUnits treats as not ready, so a caller has one error to
  // handle whether the read throws or gives null.
  if (!writer) throw StateError(QStringLiteral("OutboxWriter read before DB ready"));
  // All rows go over in one call; splitting them into several would break the all-or-none rule for
  // a receipt.
  writer->enqueueMany(rows, workspaceId);
}

void pullCatalogAfterProductWrite(ProviderContainer &container, const QString &tag) {
  // The starter is read before anything is handed off, so an exception from that read reaches the
  // caller directly and is not covered by `tag`.
  fireAndForget(container.read(syncStarterProvider)->pullCatalogNow(container), tag);
}

}  // namespace tavro
