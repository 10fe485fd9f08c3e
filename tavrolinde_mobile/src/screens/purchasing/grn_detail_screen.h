// One stock receipt as the server holds it ("/home/purchasing/receipts/:id"): the header with supplier,
// dates, purchase order and money totals, the lines with batch, expiry, cost, VAT and discount and what
// each lot costs now, the notes and the receipt's photos and documents. A draft carries the bar of
// Edit, Cancel and Finalize; a finalized receipt offers its supplier invoice and product labels; drafts and
// finalized receipts print serial/IMEI labels.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QString>

namespace tavro {

// What the "Record supplier invoice" button hands the invoice form: total + shipping + VAT − discount.
qint64 grnInvoiceAmountMinor(const GoodsReceiptSummaryDto &summary);
// "/home/purchasing/invoices/new" with "grn_id", "supplier_id", "supplier_name" and "amount_minor".
QString grnInvoiceLocation(const GoodsReceiptSummaryDto &summary);
// The charges line of a receipt line ("VAT Tk 12.00 · No discount"); empty when it has neither figure.
QString grnLineChargesText(const GoodsReceiptLineDto &line, bool bengali);

}  // namespace tavro
