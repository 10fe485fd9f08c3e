// The variant rules of laptops adopted from the laptop catalogue: each ticked catalogue variant (up to five
// option label/value pairs) becomes one product-create input with a label, frozen attribute JSON, a SKU and
// the shared group id. Trimming, casing, the compact JSON and the SKU suffix work as for gadgets.
#pragma once

#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/net/device_catalog_items.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tavro {

// Derived texts walk the axes in the order color, storage, ram, cpu, gpu (not the positional order).
struct LaptopVariantAxes {
  std::optional<QString> cpu;
  std::optional<QString> ram;
  std::optional<QString> storage;
  std::optional<QString> gpu;
  std::optional<QString> color;

  bool operator==(const LaptopVariantAxes &) const = default;
};

// What the variants of one laptop family share; the catalogue source is always "laptop".
struct LaptopVariantBase {
  QString catalogProductId;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brand;
  std::optional<QString> manufacturer;
  std::optional<QString> skuBase;
  std::optional<qint64> reorderLevel;
};

struct LaptopVariantSelection {
  LaptopCatalogVariant variant;
  qint64 sellingPriceMinor = 0;
  std::optional<qint64> compareAtPriceMinor;
  std::optional<QString> barcode;
  std::optional<bool> listed;
};

// "gpu", "cpu", "color", "storage", "ram" or none, by the first matching word.
std::optional<QString> classifyLaptopAxis(const std::optional<QString> &label);
LaptopVariantAxes laptopVariantAxes(const LaptopCatalogVariant &variant);
QList<QPair<QString, std::optional<QString>>> laptopAxisMap(const LaptopVariantAxes &axes);
std::optional<QString> deriveLaptopVariantLabel(const LaptopVariantAxes &axes);
std::optional<QString> frozenLaptopVariantAttrsJson(const LaptopVariantAxes &axes);
QString laptopAxisSkuSuffix(const LaptopVariantAxes &axes);
// base + "-" + suffix, the base alone, or none without a base.
std::optional<QString> buildLaptopVariantSku(const LaptopVariantAxes &axes, const std::optional<QString> &skuBase);
QString newLaptopVariantGroupId();
QList<CreateProductInput> buildLaptopVariantCreateInputs(const LaptopVariantBase &base,
                                                         const QList<LaptopVariantSelection> &selections,
                                                         const QString &groupId);

}  // namespace tavro
