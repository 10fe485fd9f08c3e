// One supplier invoice as the server holds it ("/home/purchasing/invoices/:id"): its number, status,
// amount and what is paid with a progress bar, the dates, the linked stock receipt, notes and the payments
// made against it; a payment is recorded from here, and the invoice marked disputed or its dispute resolved.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_invoices.h"

#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct PaperBadgeLook;

// The badge of an invoice status (and of "overdue"); any other shows its own text, muted.
PaperBadgeLook supplierInvoiceBadgeLook(const QString &status);
// The prefill of the payment form for this invoice: supplier, invoice and what is left (amount − paid).
QMap<QString, QString> supplierInvoicePaymentPrefill(const SupplierInvoiceSummaryDto &invoice);

// The dialog of the dispute toggle: a note of at most 500 characters with Cancel and Dispute or Resolve.
QCoro::Task<std::optional<QString>> askSupplierInvoiceDispute(QWidget *context, bool marking);

}  // namespace tavro
