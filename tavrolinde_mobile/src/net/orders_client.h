// The orders client's product search hit.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

// A product found by the server's product search ("/api/products"), as the order and receipt line sheets
// pick it.
struct OrderProductHit {
  QString id;
  QString name;  // "name", else "brand_name", else empty
  std::optional<QString> genericName;
  std::optional<QString> sku;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> sellingPriceMinor;
  QString inventoryMode = QStringLiteral("pooled");
  std::optional<QString> variantLabel;  // trimmed; none when blank
  std::optional<qint64> packSize;       // a number, or a text holding a whole number
  std::optional<QString> baseUom;
  std::optional<QString> dosageForm;
  std::optional<QString> uomHierarchyJson;

  // Keys of another type than the ones above read as absent.
  static OrderProductHit fromJson(const Json &object) {
    OrderProductHit hit;
    hit.id = readString(object, "id").value_or(QString());
    std::optional<QString> name = readString(object, "name");
    if (!name) name = readString(object, "brand_name");
    hit.name = name.value_or(QString());
    hit.genericName = readString(object, "generic_name");
    hit.sku = readString(object, "sku");
    hit.mrpMinor = readWholeNumber(object, "mrp_minor");
    hit.sellingPriceMinor = readWholeNumber(object, "selling_price_minor");
    hit.inventoryMode = readString(object, "inventory_mode").value_or(QStringLiteral("pooled"));
    if (const std::optional<QString> label = readString(object, "variant_label")) {
      const QString trimmed = trimText(*label);
      if (!trimmed.isEmpty()) hit.variantLabel = trimmed;
    }
    hit.packSize = readWholeNumber(object, "pack_size");
    if (!hit.packSize) {
      if (const std::optional<QString> text = readString(object, "pack_size")) {
        bool whole = false;
        const qint64 value = trimText(*text).toLongLong(&whole);
        if (whole) hit.packSize = value;
      }
    }
    hit.baseUom = readString(object, "base_uom");
    hit.dosageForm = readString(object, "dosage_form");
    hit.uomHierarchyJson = readString(object, "uom_hierarchy_json");
    return hit;
  }
  bool operator==(const OrderProductHit &) const = default;
};

}  // namespace tavro
