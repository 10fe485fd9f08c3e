// The review's fixed fields around the lines: who supplied the invoice, which branch receives it, and the
// invoice's own details (its number, the bill's VAT and discount, the stated total with its check against
// the lines, the total the server read off the print). Only active branches of the server's own list are
// offered; the stand-by list made without the server offers none and says so.
#pragma once

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// A real branch context found in the list, else the first default branch, else the first. `branches` is
// not empty.
QString defaultInvoiceScanBranchId(const QList<Branch> &branches, const std::optional<BranchContext> &context);
// Empty while loading, after a failure and for the stand-by list.
QList<Branch> activeInvoiceScanBranches(const AsyncValue<BranchesSnapshot> &value);
bool invoiceScanBranchReadFailed(const AsyncValue<BranchesSnapshot> &value);

struct InvoiceScanMetaInputs {
  bool enabled = true;
  std::optional<qint64> lineVatMinor;
  std::optional<qint64> lineDiscountMinor;
  qint64 goodsTotalMinor = 0;
  bool discountExceedsTotal = false;
  ScanVariance variance;
  bool varianceAcknowledged = false;
  std::optional<qint64> printedTotalMinor;
};

}  // namespace tavro
