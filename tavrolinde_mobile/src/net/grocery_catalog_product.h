// A product of the central grocery catalogue, as its search and its barcode lookup answer it.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

// Read with lenient types: a text must be a non-empty JSON string, else absent; the integers take a JSON
// number (truncated) or a text holding an integer.
struct GroceryCatalogProduct {
  QString id;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> categorySlug;
  std::optional<QString> barcode;
  std::optional<qint64> packQty;
  std::optional<QString> packUom;
  QString soldBy = QStringLiteral("each");
  std::optional<QString> sellUom;
  std::optional<qint64> pricePerUomMinor;
  std::optional<qint64> minQtyMilli;
  std::optional<qint64> stepQtyMilli;
  // The pack's printed price, paisa; 0 when the catalogue has none.
  qint64 mrpMinor = 0;

  // The Bengali name for "bn" when it is not blank, else the English name.
  QString displayName(const QString &languageCode) const;

  // None without a non-empty "id" and "name".
  static std::optional<GroceryCatalogProduct> fromJson(const Json &item);
  bool operator==(const GroceryCatalogProduct &) const = default;
};

}  // namespace tavro
