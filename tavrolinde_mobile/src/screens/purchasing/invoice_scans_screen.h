// The workspace's invoice scans ("/home/purchasing/invoice-scans"), in the order the server sends them: a
// confirmed scan opens its goods receipt, any other the review, which picks up where the scan stands; the
// floating action starts a new scan. Online only: without a connection the page says so and offers a retry.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

namespace tavro {

struct InvoiceScanStatusChip {
  QString label;
  ColorToken foreground;
  ColorToken background;
};
// The chip of a status, compared exactly: any status not named is "Pending".
InvoiceScanStatusChip invoiceScanStatusChip(const QString &status, bool bengali);
// Where a row leads: a confirmed scan with a receipt to the receipt, any other to the review.
QString invoiceScanRowLocation(const InvoiceScanSummaryDto &scan);

}  // namespace tavro
