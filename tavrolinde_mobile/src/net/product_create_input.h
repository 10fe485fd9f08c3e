// What the product form sends to create a product, and what the create answers; the same input is stored
// unchanged as the "fields" of a product created offline.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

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

}  // namespace tavro
