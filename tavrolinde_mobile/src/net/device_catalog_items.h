// The hits and variants of the device catalogues (mobile phones, gadgets, laptops) that gadget shops adopt
// products from. Readers are lenient in structure: an object without its required keys yields nothing.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A hit of the mobile or the gadget catalogue search.
struct GadgetCatalogSearchItem {
  QString id;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> modelNo;
  // None when the catalogue has no price for it.
  std::optional<qint64> priceMinor;
  std::optional<QString> imageUrl;
  std::optional<QString> categoryId;
  std::optional<QString> categoryNameEn;
  std::optional<QString> categoryNameBn;
  bool isAccessory = false;

  // None without a text "id" and "name".
  static std::optional<GadgetCatalogSearchItem> fromJson(const Json &object);
  bool operator==(const GadgetCatalogSearchItem &) const = default;
};

// A hit of the laptop catalogue search: as a gadget hit, with a price of 0 when the catalogue has none.
struct LaptopCatalogSearchItem {
  QString id;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> modelNo;
  qint64 priceMinor = 0;
  std::optional<QString> imageUrl;
  std::optional<QString> categoryId;
  std::optional<QString> categoryNameEn;
  std::optional<QString> categoryNameBn;
  bool isAccessory = false;

  static std::optional<LaptopCatalogSearchItem> fromJson(const Json &object);
  bool operator==(const LaptopCatalogSearchItem &) const = default;
};

// One sellable variant of a mobile or gadget catalogue product, with up to three axes (label and value).
struct GadgetCatalogVariant {
  QString id;
  std::optional<QString> sourceVariantCode;
  std::optional<QString> option1Label;
  std::optional<QString> option1Value;
  std::optional<QString> option2Label;
  std::optional<QString> option2Value;
  std::optional<QString> option3Label;
  std::optional<QString> option3Value;
  std::optional<QString> optionSignature;
  std::optional<QString> swatchHex;
  qint64 priceMinor = 0;
  std::optional<qint64> regularPriceMinor;
  std::optional<bool> inStock;
  std::optional<QString> imageR2Key;
  std::optional<qint64> sortOrder;

  // True when at least one of the three values is not blank.
  bool hasAnyAxis() const;

  // None without a text "id".
  static std::optional<GadgetCatalogVariant> fromJson(const Json &object);
  bool operator==(const GadgetCatalogVariant &) const = default;
};

// One variant of a laptop, with up to five axes.
struct LaptopCatalogVariant {
  QString id;
  // Index 0 is option 1.
  std::optional<QString> optionLabels[5];
  std::optional<QString> optionValues[5];
  std::optional<QString> optionSignature;
  qint64 priceMinor = 0;
  std::optional<bool> inStock;

  static std::optional<LaptopCatalogVariant> fromJson(const Json &object);
  bool operator==(const LaptopCatalogVariant &) const = default;
};

struct LaptopCatalogProductDetail {
  QString id;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> modelNo;
  std::optional<QString> imageUrl;
  QList<LaptopCatalogVariant> variants;

  bool operator==(const LaptopCatalogProductDetail &) const = default;
};

}  // namespace tavro
