// The online client of the shop's own products (not the master catalogues): create with its duplicate
// refusal and the duplicate probe, variant links, delete, archive, gallery, variant siblings, repricing, and
// the serialized units of a product.
//
// Create, product delete, image upload and the unit edit, removal and purge go out once on the API
// client's raw exchange and read their answers themselves: a create whose fate is unknown must never be
// repeated, and the server's refusals (codes and details) reach the caller unchanged. The other calls use
// the API client's JSON operations and map its errors (mapAuthError).
#pragma once

#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// The API client's errors in this family: validation keeps message and code (not the details), server its
// status, unauthorized its message; time-outs, network failures and cancels are network errors that may have
// reached the server.
ProductsError mapAuthErrorToProducts(const AuthApiError &error);

// A refusal body read as a validation error: the code of "error" ("unknown" when it has none), the message
// of "error" (else the body's, else the code), and "details" of the body or of "error" when an object.
ProductsError decodeProductsEnvelopeError(const Json &body);

class ProductsClient {
 public:
  explicit ProductsClient(std::shared_ptr<ApiClient> api);

  // --- Create and duplicates ---
  QCoro::Task<ProductsResult<CreatedProduct>> createProduct(CreateProductInput input, bool allowDuplicate = false);
  // The shop's products matching the typed text (at least 2 characters); empty on any failure.
  QCoro::Task<QList<ExistingProductMatch>> searchExisting(QString query);

  // --- One product ---
  QCoro::Task<ProductsResult<void>> updateProduct(QString productId, ProductVariantLink link);
  // Gives the deleted id.
  QCoro::Task<ProductsResult<QString>> deleteProduct(QString productId, QString managerPinHash, QString managerUserId);
  // Archives; gives the number the server updated.
  QCoro::Task<ProductsResult<qint64>> bulkSetStatus(QStringList productIds);
  QCoro::Task<ProductsResult<ProductGallery>> fetchProductGallery(QString productId);
  // Gives the gallery's images after the upload.
  QCoro::Task<ProductsResult<QList<ProductGalleryImage>>> uploadProductImage(CapturedPhoto photo, QString productId);
  QCoro::Task<ProductsResult<QList<ProductGalleryImage>>> setProductGallery(QStringList keys, QString productId);
  // The variant group of each of these products that this device holds (an empty text for one in no group);
  // products the device does not hold are left out.
  using VariantGroupsOnDevice = std::function<QHash<QString, QString>(const QStringList &productIds)>;
  // The products of one variant group; empty for a blank id and on any failure. Only members are kept
  // whatever the answer holds: a product that names another group or none, or, naming none in the answer,
  // that this device holds in another group or none.
  QCoro::Task<QList<VariantSiblingSummary>> listByVariantGroup(QString variantGroupId, VariantGroupsOnDevice onDevice = {});
  // Gives the number of units repriced.
  QCoro::Task<ProductsResult<qint64>> repriceUnits(QString productId);

  // --- Serialized units ---
  // Gives the number of units created.
  QCoro::Task<ProductsResult<qint64>> serializeUnits(QString productId, QList<SerializeUnitInput> units);
  QCoro::Task<ProductsResult<BulkSerializeResult>> bulkSerialize();
  // Each gives the unit's id.
  QCoro::Task<ProductsResult<QString>> updateUnit(QString unitId, UpdateUnitInput input);
  QCoro::Task<ProductsResult<QString>> deleteUnit(QString unitId, QString managerPinHash, QString managerUserId,
                                                  std::optional<QString> reason);
  QCoro::Task<ProductsResult<QString>> purgeUnit(QString unitId, QString managerPinHash, QString managerUserId,
                                                 std::optional<QString> reason);
  // "write_off" (with the attestation), "set_draft" or "set_active"; gives the number of units changed.
  QCoro::Task<ProductsResult<qint64>> bulkUnitAction(QString action, QStringList unitIds,
                                                     std::optional<QString> managerPinHash = std::nullopt,
                                                     std::optional<QString> managerUserId = std::nullopt,
                                                     std::optional<QString> reason = std::nullopt);

 private:
  QCoro::Task<ProductsResult<QString>> removeUnit(QString unitId, const char *suffix, const char *verb,
                                                  QString managerPinHash, QString managerUserId,
                                                  std::optional<QString> reason);

  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// The client of the active workspace, or none without one.
extern const Provider<std::shared_ptr<ProductsClient>> productsClientProvider;

}  // namespace tavro
