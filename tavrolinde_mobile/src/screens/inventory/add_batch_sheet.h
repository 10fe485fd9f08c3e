// The sheet that receives one new lot of a product straight into stock on the server: batch number (or,
// outside pharmacies, an optional reference with an automatic lot reference), expiry, quantity, unit cost,
// MRP, storage shelf, supplier and the free-sample flag. It needs a connection; the created lot is mirrored
// into the device's batches by the batch actions, and a changed shelf is written back to the product.
//
// One request id is made when the sheet opens and sent with every attempt, so pressing "Create batch" again
// after a time-out cannot add the stock twice.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/add_batch_extras.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

inline constexpr qreal kAddBatchSheetInitialSize = 0.85;
inline constexpr qreal kAddBatchSheetMinSize = 0.5;
inline constexpr qreal kAddBatchSheetMaxSize = 0.95;
inline constexpr qint64 kAddBatchMaxQuantity = 10'000'000;

// Opens the sheet for the product (a dialog on wide windows, a sheet at 85 % of the height otherwise): true
// after a created batch; none when it was closed otherwise.
QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, ProviderContainer &container, Product product);
// The same with the container of the shell that holds `context`; none at once outside a shell.
QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, Product product);

}  // namespace tavro
