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

// What this device has recorded against one supplier invoice: the payments queued for it that the server has
// not received yet (what is left on it is the server's figure less these), and, for an invoice recorded here
// and named by its temporary id, its amount and every payment recorded here against it, sent or not (the
// server knows such an invoice by no id the device can ask for). A payment the server refused, or that
// failed, pays nothing. Nothing (all zero) without a workspace or while the outbox cannot be read.
struct SupplierInvoiceQueued {
  qint64 unsentPaymentsMinor = 0;
  std::optional<qint64> localAmountMinor;  // an invoice recorded on this device
  qint64 localPaymentsMinor = 0;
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
