// A product import as its screen sends it: the names the device already holds, read once from its own
// products, and the one request that creates every product of the file or none.
#pragma once

#include "tavrolinde_mobile/src/net/product_import_values.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

// Reads the trimmed, lower-case names of the shop's own products that are not archived; none while the
// device's database is not open.
std::function<QSet<QString>()> ownProductNameKeysReader(ProviderContainer &container);

// Whether an import can be sent now: a workspace is active.
bool canSendProductImport(ProviderContainer &container);
// Sent once, never repeated: the import either happened or it did not. None without a workspace; after an
// import the server kept, the inventory is read again.
QCoro::Task<std::optional<Result<ProductImportSuccess, ProductImportError>>> sendProductImport(ProviderContainer &container,
                                                                                              QList<Json> rows);

}  // namespace tavro
