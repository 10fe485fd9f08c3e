// One branch transfer ("/home/inventory/transfers/:localId"): its branches, totals, notes, device and batch
// lines, and the step its status allows, each under a manager PIN: send a draft, receive a sent transfer,
// cancel anything not yet cancelled. The steps change the device's stock with their outbox rows.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The snack text of a refused step.
QString stockTransferDetailErrorText(const StockTransferError &error, bool bengali);

}  // namespace tavro
