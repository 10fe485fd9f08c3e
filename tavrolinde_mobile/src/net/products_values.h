// The values the shop's products client sends and answers, apart from the client: its closed error family,
// a duplicate's match, a variant link, the gallery, a variant group's members and the serialized units'
// inputs and results. Screens and the state name them without the client.
#pragma once

#include "tavrolinde_shared/src/utils/field_value.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>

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

}  // namespace tavro
