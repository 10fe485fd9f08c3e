// Records the goods that arrived from a supplier ("/home/inventory/receive/new"): one line per batch (or
// per set of serialized units) and an optional supplier. Without serialized lines the receipt is stored as
// a local draft and opened for finalizing; with any, the whole receipt goes out as a goods receipt created
// and finalized at once, which needs a supplier, a real branch and a manager PIN. Storage locations typed
// on the lines are then written back to their products.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// The text of a refused receipt write on this screen.
QString batchReceiveNewErrorText(const BatchReceiptError &error, bool bengali);

}  // namespace tavro
