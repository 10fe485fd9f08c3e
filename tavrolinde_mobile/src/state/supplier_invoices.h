// A supplier's invoice as the purchasing pages ask for it directly, each request sent at once: one invoice
// read (what is left to pay on it) and a dispute marked or resolved, after which the purchasing lists and
// details are read again. Each answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_state.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether invoices can be asked for now: a workspace is active.
bool canAskSupplierInvoices(ProviderContainer &container);
QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDetailDto>>> readSupplierInvoice(ProviderContainer &container,
                                                                                          QString invoiceId);
// Marks the invoice disputed with the note, or resolves its dispute.
QCoro::Task<std::optional<PurchasingResult<SupplierInvoiceDisputeResultDto>>> setSupplierInvoiceDispute(ProviderContainer &container,
                                                                                                       QString invoiceId,
                                                                                                       bool disputed, QString note);

}  // namespace tavro
