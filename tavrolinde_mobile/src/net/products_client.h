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
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/field_value.h"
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

enum class ProductsErrorKind { network, server, validation, unauthorized, duplicate, offlineSave, missingWorkspace };

class ProductsError {
 public:
  static ProductsError network(QString message, bool failedBeforeSend = false);
  static ProductsError server(QString message, int status);
  static ProductsError validation(QString code, QString message, std::optional<Json> details = std::nullopt);
  static ProductsError unauthorized(QString message);
  static ProductsError duplicate(QString message, QString reason, QString existingProductId,
                                 QString existingProductName);
  static ProductsError offlineSave(QString message);
  static ProductsError missingWorkspace();

  ProductsErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "ProductsNetworkError", "ProductsServerError", "ProductsValidationError", "ProductsUnauthorizedError",
  // "ProductsDuplicateError", "ProductsOfflineSaveError", "ProductsMissingWorkspaceError".
  QString typeName() const;

  // Network errors: the request surely never reached the server (only then may it be saved offline).
  bool failedBeforeSend() const { return failedBeforeSend_; }
  // Server errors: the HTTP status.
  int status() const { return status_; }
  // Validation errors: the refusal's code (none for the other kinds).
  std::optional<QString> code() const { return code_; }
  const std::optional<Json> &details() const { return details_; }
  // A count in the details: an integer as it is, another number truncated; none for anything else.
  std::optional<qint64> detailInt(const char *key) const;
  // Duplicate errors: "catalog_product_id" or "name", and the product already there.
  const QString &reason() const { return reason_; }
  const QString &existingProductId() const { return existingProductId_; }
  const QString &existingProductName() const { return existingProductName_; }

  bool operator==(const ProductsError &) const = default;

 private:
  ProductsError(ProductsErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}

  ProductsErrorKind kind_;
  QString message_;
  bool failedBeforeSend_ = false;
  int status_ = 0;
  std::optional<QString> code_;
  std::optional<Json> details_;
  QString reason_;
  QString existingProductId_;
  QString existingProductName_;
};

template <class T>
using ProductsResult = Result<T, ProductsError>;

// The API client's errors in this family: validation keeps message and code (not the details), server its
// status, unauthorized its message; time-outs, network failures and cancels are network errors that may have
// reached the server.
ProductsError mapAuthErrorToProducts(const AuthApiError &error);

// A refusal body read as a validation error: the code of "error" ("unknown" when it has none), the message
// of "error" (else the body's, else the code), and "details" of the body or of "error" when an object.
ProductsError decodeProductsEnvelopeError(const Json &body);

struct ExistingProductMatch {
  QString id;
  QString name;
  std::optional<QString> strength;
  std::optional<QString> form;
  std::optional<QString> catalogProductId;

  static std::optional<ExistingProductMatch> fromJson(const Json &object);
  bool operator==(const ExistingProductMatch &) const = default;
};

// The comparison key of a product name: trimmed, lower case, every run of white space one space.
QString normalizeProductName(const QString &name);

// The variant link of an existing product; a left-out group id takes the product out of its group.
struct ProductVariantLink {
  std::optional<QString> catalogImageR2Key;
  std::optional<QString> catalogVariantId;
  std::optional<QString> variantAttrsJson;
  std::optional<QString> variantGroupId;
  std::optional<QString> variantLabel;

  Json toJson() const;
};

struct ProductGalleryImage {
  QString key;
  QString url;

  bool operator==(const ProductGalleryImage &) const = default;
};

// The images of an "images" list; objects without a non-empty key and url are left out.
QList<ProductGalleryImage> readGalleryImages(const Json *images);

struct ProductGallery {
  QList<ProductGalleryImage> images;
  QStringList catalogImageUrls;
  std::optional<QString> imageUrl;

  static ProductGallery fromJson(const Json &data);
  bool operator==(const ProductGallery &) const = default;
};

struct VariantSiblingSummary {
  QString id;
  QString variantLabel;
  qint64 stockOnHand = 0;
  qint64 sellingPriceMinor = 0;
  bool listed = true;
  std::optional<QString> imageUrl;
  QString inventoryMode = QStringLiteral("pooled");
  QString status = QStringLiteral("active");

  bool isArchived() const { return status == QLatin1String("archived"); }
  static std::optional<VariantSiblingSummary> fromJson(const Json &object);
  bool operator==(const VariantSiblingSummary &) const = default;
};

// --- Serialized units -------------------------------------------------------------------------------------

struct SerializeUnitInput {
  std::optional<QString> imei;
  std::optional<QString> serialNo;

  Json toJson() const;
};

struct BulkSerializeSkipped {
  QString id;
  QString name;
  qint64 onHand = 0;

  bool operator==(const BulkSerializeSkipped &) const = default;
};

struct BulkSerializeResult {
  QStringList serialized;
  QList<BulkSerializeSkipped> skippedWithStock;

  bool operator==(const BulkSerializeResult &) const = default;
};

// An edit of one unit: a left-out field is not sent; a field given as none is sent as null and cleared.
struct UpdateUnitInput {
  std::optional<qint64> sellingPriceMinor;
  FieldValue<QString> conditionGrade;
  FieldValue<QString> color;
  FieldValue<QString> storage;
  FieldValue<QString> region;
  FieldValue<qint64> batteryHealthPct;
  FieldValue<qint64> warrantyDays;
  FieldValue<QString> cosmeticNotes;
  // The unit's whole photo list.
  std::optional<QStringList> photosR2Keys;

  Json toJson() const;
};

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
