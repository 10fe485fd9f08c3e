// One batch receipt stored on this device ("/home/inventory/receive/:localId") with its lines: the only
// place where a draft is finalized into stock under a manager PIN, cancelled, or trimmed line by line.
// Every write goes through the receipt actions, which store it with its outbox row.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"

#include <qcoro/qcorotask.h>

namespace tavro {

// The text of a refused receipt write on this screen.
QString batchReceiptDetailErrorText(const BatchReceiptError &error, bool bengali);

}  // namespace tavro
