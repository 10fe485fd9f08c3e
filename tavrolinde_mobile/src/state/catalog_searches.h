// What the product forms ask of the shared catalogues while the user types and picks: the medicine,
// surgical, grocery and device catalogues' searches, a picked entry's detail and a device's variants and
// options, and the shop's product made on the server from a catalogue item. Each call reads the catalogue client of the moment, so a switched workspace is searched anew.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_product.h"
#include "tavrolinde_mobile/src/net/product_create_input.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// --- Medicines and surgical supplies ---
QCoro::Task<CatalogResult<CatalogProductDetail>> fetchMedicineDetail(ProviderContainer &container, QString catalogProductId);
QCoro::Task<CatalogResult<QList<SurgicalCatalogSearchItem>>> searchSurgicalCatalog(ProviderContainer &container,
                                                                                   QString query);

// --- Groceries: empty without the active workspace ---
QCoro::Task<QList<GroceryCatalogProduct>> searchGroceryCatalog(ProviderContainer &container, QString query);

// --- Devices: each search starts at once, so several can run together ---
QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchGadgetCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind);
QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchMobileCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind);
QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> searchLaptopCatalog(ProviderContainer &container, QString query,
                                                                               std::optional<QString> kind, int limit = 24);
// The variants with at least one axis, of the mobile catalogue for "mobile", else the gadget one; empty on failure.
QCoro::Task<QList<GadgetCatalogVariant>> fetchGadgetVariants(ProviderContainer &container, QString catalogProductId,
                                                             QString catalog);
QCoro::Task<CatalogResult<LaptopCatalogProductDetail>> fetchLaptopDetail(ProviderContainer &container,
                                                                         QString catalogProductId);
// The distinct axis values of a device of the "laptop", "mobile" or gadget catalogue; empty on failure.
QCoro::Task<DeviceAxisOptions> fetchDeviceAxisOptions(ProviderContainer &container, QString catalogProductId,
                                                      QString source);

// --- A catalogue item taken into the shop ---
// Sent once on the server, never stored on the device nor repeated; none without the active workspace.
QCoro::Task<std::optional<ProductsResult<CreatedProduct>>> createProductFromCatalog(ProviderContainer &container,
                                                                                   CreateProductInput input);

}  // namespace tavro
