// The supplier payment form ("/home/purchasing/payments/new"): one payment to a supplier, against one of its
// invoices or, with the invoice left blank, as an advance. A linked invoice is looked up (450 ms after the
// last key) to refuse an amount above what is left on it. Saving asks for the manager PIN; the payment is
// queued in the outbox ("payment.create"), so the form works offline.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The manager PIN dialog of a supplier payment; the typed PIN, or none when dismissed.
QCoro::Task<std::optional<QString>> promptSupplierPaymentPin(QWidget *context, ProviderContainer &container, bool bengali);

}  // namespace tavro
