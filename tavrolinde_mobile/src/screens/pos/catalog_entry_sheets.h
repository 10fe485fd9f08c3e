// The two sheets that turn a barcode the shop does not know into something it can sell: adding the central
// catalogue's item as a local product with the shop's selling price, and teaching the code to one of the
// shop's existing products. Both write offline (the local row and its outbox row in one transaction) and
// answer the product, or none when dismissed.
#pragma once

#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Creates the local product (name, barcode, MRP and the typed selling price) with its "product.create" row.
QCoro::Task<std::optional<Product>> showCatalogQuickAddSheet(QWidget *context, ProviderContainer &container,
                                                             QString code, GroceryCatalogProduct item);

// Lets the cashier search the shop's products and pick one; the code becomes its barcode, with a
// "product.update" row.
QCoro::Task<std::optional<Product>> showLearnBarcodeSheet(QWidget *context, ProviderContainer &container, QString code);

}  // namespace tavro
