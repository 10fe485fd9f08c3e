// The invoice scan screen ("/home/purchasing/invoice-scans/new" and ".../:id"): the supplier is picked, the
// sheets of a paper invoice are photographed here or sent from a phone, checked and ordered in a tray,
// then scanned one at a time: each sheet is uploaded, read on the server (polled every 3 s for at most
// 90 s), reviewed line by line and confirmed into its own draft goods receipt; the sheets of one invoice
// share supplier, branch and invoice number. Online only. After every wait the screen checks it is still
// there; a late answer touches nothing.
#pragma once

#include "tavrolinde_mobile/src/state/invoice_scans.h"
#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_resolve_queue.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_rules.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_staging.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace tavro {

enum class InvoiceScanPhase { upload, extracting, review, cartons, nextSheet };

}  // namespace tavro
