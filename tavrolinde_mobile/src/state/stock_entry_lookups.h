// What the stock entry pages (the opening stock, a received line) find for a typed text or a scanned code: the
// shop's own products on the device, and the shared medicine catalog on the server.
#pragma once

#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// At most `limit` of the shop's products matching the text; none while the database is not open.
QList<Product> localProductMatches(ProviderContainer &container, const QString &text, int limit = 30);

// The shop's product of a scanned barcode or SKU; none without one, or while the database is not open.
std::optional<Product> localProductForScan(ProviderContainer &container, const QString &code);

// The catalog's medicines matching the text, as the server answers.
QCoro::Task<CatalogResult<QList<CatalogSearchItem>>> searchMedicineCatalog(ProviderContainer &container, QString text);

}  // namespace tavro
