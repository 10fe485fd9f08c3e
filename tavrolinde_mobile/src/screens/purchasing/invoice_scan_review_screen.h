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

// The invoice-level money of the lines and the bill fields (typed texts as they stand).
struct InvoiceScanTotals {
  qint64 goodsMinor = 0;
  qint64 vatMinor = 0;
  qint64 discountMinor = 0;
  qint64 linesTotalMinor = 0;
  std::optional<qint64> lineVatTotalMinor;
  std::optional<qint64> lineDiscountTotalMinor;
  qint64 statedMinor = 0;
  ScanVariance variance;
  bool discountExceedsTotal = false;
  bool operator==(const InvoiceScanTotals &) const = default;
};
InvoiceScanTotals invoiceScanTotals(const QList<InvoiceScanReviewRow> &rows, const QString &headerVat, const QString &headerDiscount,
                                    const QString &statedAmount);

// Why the confirm is closed, first reason first.
enum class InvoiceScanGate { busy, noSupplier, noBranch, noRows, invalidRow, discountExceedsTotal, varianceUnchecked, open };
struct InvoiceScanGateInputs {
  bool busy = false;
  std::optional<QString> supplierId;
  std::optional<QString> branchId;
  QList<QString> activeBranchIds;
  const QList<InvoiceScanReviewRow> *rows = nullptr;
  bool pharmacy = false;
  InvoiceScanTotals totals;
  // Lines total and stated amount when the difference was ticked as checked.
  std::optional<std::pair<qint64, qint64>> varianceAck;
};
InvoiceScanGate invoiceScanGate(const InvoiceScanGateInputs &inputs);

// The confirm's body: the stated amount only when typed (a default that merely repeats the lines is
// never sent), header amounts only above 0.
InvoiceConfirmBody invoiceScanConfirmBody(const QList<InvoiceScanReviewRow> &rows, const QString &supplierId, const QString &branchId,
                                          const QString &invoiceNo, const InvoiceScanTotals &totals, bool amountTyped, bool hasExpiry);

}  // namespace tavro
