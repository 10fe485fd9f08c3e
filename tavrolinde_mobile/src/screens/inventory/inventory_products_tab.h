// The first tab of the inventory home: the loaded products as cards, narrowed on the device by the quick
// filters the server does not apply, with paging footer, empty panels and a selection mode that archives
// several products at once.
#pragma once

#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// The products the quick filter shows of the loaded ones, in their order. The server already applied
// in-stock, low-stock and duplicates; out of stock is exactly 0 on hand among stock-tracked products; the
// three batch filters look only at `batches`.
QList<inventory::Product> filterInventoryProducts(const QList<inventory::Product> &products, InventoryFilter filter,
                                                  const QList<inventory::Batch> &batches, const QDateTime &now);

}  // namespace tavro
