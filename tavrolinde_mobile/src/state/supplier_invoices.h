// A supplier's invoice as the purchasing pages ask for it directly, each request sent at once: one invoice
// read (what is left to pay on it, with what this device has queued against it) and a dispute marked or resolved, after which the purchasing lists and
// details are read again. Each answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// What this device has recorded against one supplier invoice, as its outbox holds it (sent rows are kept a
// few days). What is left on an invoice is the server's figure less the payments the server has not received;
// an invoice recorded here and named by its temporary id is known only here (the server knows it by no id the
// device can ask for), so what is left on it is its amount less every payment recorded here against it. A
// payment the server refused, or that failed, pays nothing. All zero without a workspace or while the outbox
// cannot be read.
struct SupplierInvoiceQueued {
  qint64 unsentPaymentsMinor = 0;  // payments not received by the server yet
  qint64 localPaymentsMinor = 0;   // every payment recorded here, sent or not
  std::optional<qint64> localAmountMinor;  // the amount of an invoice recorded here
  // Whether a payment recorded here against the invoice has reached the server.
  bool sentPayments() const { return localPaymentsMinor > unsentPaymentsMinor; }
};
SupplierInvoiceQueued supplierInvoiceQueued(ProviderContainer &container, const QString &invoiceId);

// Whether invoices can be asked for now: a workspace is active.
bool canAskSupplierInvoices(ProviderContainer &container);
QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDetailDto>>> readSupplierInvoice(ProviderContainer &container,
                                                                                          QString invoiceId);
// Marks the invoice disputed with the note, or resolves its dispute.
QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDisputeResultDto>>> setSupplierInvoiceDispute(ProviderContainer &container,
                                                                                                       QString invoiceId,
                                                                                                       bool disputed, QString note);

}  // namespace tavro
