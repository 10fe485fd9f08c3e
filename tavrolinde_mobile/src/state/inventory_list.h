// The inventory list's view of a product (the counter has its own Product) and the first page of the list.
// Only what the list's price and pack-price alerts read is here.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {
namespace inventory {

struct Product {
  QString id;
  QString name;
  // The regular selling price ("price_paisa", 0 when absent).
  qint64 pricePaisa = 0;
  // A promotional price ("promo_price_minor").
  std::optional<qint64> promoPriceMinor;

  // The price a customer pays today: the promotional price when it is below a regular price above 0.
  qint64 effectivePricePaisa() const;
  static Product fromJson(const Json &object);
  bool operator==(const Product &) const = default;
};

}  // namespace inventory

// The first page of the inventory list ("/api/products", page 1, 50 products); empty without an API
// client. Invalidating it loads it again for every watcher.
extern const FutureProvider<QList<inventory::Product>> inventoryProvider;

}  // namespace tavro
