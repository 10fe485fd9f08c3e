// Converting an invoice-scan line between the invoice's packs and the stock's pieces, and keeping the
// conversion true while quantity and cost are retyped. The quantity and cost texts keep showing what the
// invoice prints (packs once converted); the row's figures count pieces. A conversion records enough to be
// undone exactly, including free goods typed in pieces that did not make whole packs.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

#include <optional>

namespace tavro {

// The factor this line can be converted at: the conversion's own, the product's pack for an agreeing,
// unstated or disagreeing pack, the printed factor where the product has none; none otherwise.
std::optional<qint64> scanRowPackFactorOffered(const InvoiceScanReviewRow &row);
// Converts the line when its printed pack agrees with the product.
void reconcileScanRowPack(InvoiceScanReviewRow &row);
// Nothing when already converted; a factor below 1 converts at 1.
void applyScanRowPack(InvoiceScanReviewRow &row, qint64 factor, const std::optional<QString> &printed = std::nullopt);
void undoScanRowPack(InvoiceScanReviewRow &row);
// A typed quantity (packs when converted) and a typed cost in paisa (per pack when converted).
void typeScanRowQty(InvoiceScanReviewRow &row, qint64 n);
void typeScanRowCost(InvoiceScanReviewRow &row, qint64 n);
// Free pieces a conversion dropped because they did not make a whole pack.
qint64 strandedScanRowBonus(const InvoiceScanReviewRow &row);

// The quantity field read: 1 to 1,000,000, else 0.
qint64 scanTypedQty(const QString &text);
// The cost field read by the money validator; 0 when refused.
qint64 scanTypedCostMinor(const QString &text);

}  // namespace tavro
