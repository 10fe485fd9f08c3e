// Counting and closing one stock take ("/home/inventory/stock-takes/:localId"): a line per snapshotted batch
// with its count field, the progress and the money value of the differences, and, for a draft, "Cancel take"
// and "Finalize" under a manager PIN. Everything is written on the device with its outbox row. The line
// tiles are kept by batch id while the take reloads after each count.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

namespace tavro {

// The snack text of a refused finalize or cancel.
QString stockTakeActionErrorText(StockTakeError error, bool bengali);

}  // namespace tavro
