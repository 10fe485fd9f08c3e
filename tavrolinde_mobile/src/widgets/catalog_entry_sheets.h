// The two sheets that turn a barcode the shop does not know into something it can sell.
//
// The quick-add creates the central catalogue's item on the server with the shop's selling price and hands
// back the new product, ready for the cart; it writes nothing on the device and queues nothing, so without a
// connection it says so and the cashier may try again. The learn sheet saves the code as the barcode of one
// of the shop's own products (a local edit that the outbox carries), after the cashier confirms which.
// Both answer none when cancelled or dismissed.
#pragma once

#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// What the quick-add sends: the item's names, the normalised code, the catalogue MRP (else the selling
// price), the pack quantity when known, a local product, and "serialized" only in a gadget shop for an item
// whose category (else name) is a serial-tracked device.
CreateProductInput catalogQuickAddInput(const GroceryCatalogProduct &item, const QString &barcode,
                                        qint64 sellingMinor, bool gadgetShop);
// The counter product the quick-add hands back for the server's new id: a pooled, tenant-priced product of
// the item's names, one piece a pack and "pcs" unless the catalogue says otherwise.
Product catalogQuickAddProduct(const GroceryCatalogProduct &item, const CreateProductInput &sent, const QString &createdId);
// The sheet's text for a failed create.
QString catalogQuickAddErrorText(const ProductsError &error, bool bengali);

QCoro::Task<std::optional<Product>> showCatalogQuickAddSheet(QWidget *context, ProviderContainer &container,
                                                             QString code, GroceryCatalogProduct item);

// The product the learn sheet hands back: the chosen product's own facts with the new barcode, as a pooled,
// tenant-priced, active product (variant, brand and the weighed-sale fields left empty).
Product productWithLearnedBarcode(const Product &product, const QString &barcode);

QCoro::Task<std::optional<Product>> showLearnBarcodeSheet(QWidget *context, ProviderContainer &container, QString code);

}  // namespace tavro
