// Drafting a branch transfer ("/home/inventory/transfers/new") out of the branch the device works in: the
// destination, batch lines with their quantities, device lines, a note, and "Create draft". The draft and
// its outbox row are stored on the device; nothing moves until it is sent. On success the transfer's page
// replaces this one.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

// The banner text of a refused create.
QString stockTransferNewErrorText(const StockTransferError &error, bool bengali);

}  // namespace tavro
