// The review's rules, without widgets: the invoice-level money of the lines and the bill's fields, why the
// confirm is closed, and the confirm's body.
#pragma once

#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"
#include "tavrolinde_mobile/src/state/invoice_scans.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tavro {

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
