// Creating a product on the device while the server cannot be reached: a device-made id ("prd_" + UUID), a
// row in the local catalog mirror so the product can be found and sold at once, and a "product.create"
// outbox row, in one transaction. Also answers whether the shop already has the product locally, so the
// offline path can refuse a duplicate.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

class AppDatabase;
class OutboxWriter;

// The product create input: the one body the server's create takes, also stored unchanged as the "fields"
// of an offline "product.create". Texts are sent as they are (callers trim them).
struct CreateProductInput {
  QString name;
  qint64 mrpMinor = 0;
  qint64 sellingPriceMinor = 0;
  std::optional<qint64> compareAtPriceMinor;
  std::optional<QString> nameBn;
  std::optional<QString> genericName;
  std::optional<QString> manufacturer;
  std::optional<QString> brand;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  std::optional<qint64> packSize;
  std::optional<qint64> reorderLevel;
  std::optional<QString> ncdClass;
  std::optional<bool> isAntibiotic;
  std::optional<bool> rxRequired;
  std::optional<QString> minLicenseGrade;
  std::optional<bool> listed;
  std::optional<QString> inventoryMode;
  std::optional<QString> deviceCategory;
  std::optional<QString> uomHierarchyJson;
  std::optional<qint64> warrantyDays;
  std::optional<QString> soldBy;
  std::optional<qint64> pricePerUomMinor;
  std::optional<QString> weightUom;
  // Sent for a local product only; a product linked to the catalog is never local.
  bool isLocal = true;
  std::optional<QString> catalogProductId;
  std::optional<QString> catalogSource;
  std::optional<QString> productType;
  std::optional<QString> variantLabel;
  std::optional<QString> variantAttrsJson;
  std::optional<QString> variantGroupId;
  std::optional<QString> catalogVariantId;
  std::optional<QString> catalogImageR2Key;

  // "name", "mrp_minor" and "selling_price_minor", then each field under its rule (empty texts, a zero
  // compare-at price or warranty, false flags other than "listed" false are left out; the price by weight or
  // volume goes only as the whole trio), then the catalog link: "is_local" with the local fields, or
  // "catalog_product_id", "is_local" false and the catalog fields.
  Json toJson() const;
};

struct CreatedProduct {
  QString id;
  QString name;
  QString inventoryMode;  // "serialized" or "pooled"

  bool operator==(const CreatedProduct &) const = default;
};

// The shop's own product an offline create would repeat, and the rule that matched ("catalog_product_id"
// or "name").
struct LocalProductDuplicate {
  QString id;
  QString name;
  QString reason;

  bool operator==(const LocalProductDuplicate &) const = default;
};

class OfflineProductCreator {
 public:
  OfflineProductCreator(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> writer,
                        const Clock &clock = systemClock());

  // The mirror row and the outbox row, or neither: a failure rolls back and is rethrown.
  CreatedProduct create(const CreateProductInput &input, const QString &workspaceId);

  // Among the shop's own products that are not archived: by catalog product id when the input names one
  // (the name is then not checked), else by name ignoring case. An input of a variant group or a catalog
  // variant is never a duplicate.
  std::optional<LocalProductDuplicate> findLocalDuplicate(const CreateProductInput &input) const;

  static QString mintProductId();

 private:
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> writer_;
  const Clock &clock_;
};

// With an open database: a creator with a writer of its own. StateError "OfflineProductCreator read before DB
// ready" before that.
extern const Provider<std::shared_ptr<OfflineProductCreator>> offlineProductCreatorProvider;

}  // namespace tavro
