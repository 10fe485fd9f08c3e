// Taking back a recorded supplier payment. Nothing is deleted: the server records a matching negative
// payment against it under a manager's PIN and a reason, and a linked invoice goes back to owing that
// amount. One sheet sends one idempotency key with every attempt, so a retry after a lost answer records
// the reversal once.
#pragma once

#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/supplier_payments.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

// The words for a refused reversal: the three codes the server gives, else the error's usual text.
QString supplierReversalErrorText(const PurchasingError &error, bool bengali);
// A reversal itself (marked as one, or a negative amount) or a payment already reversed: none when the
// payment may be reversed, else why not.
std::optional<QString> supplierReversalBlockedText(const SupplierPaymentVoucherDto &payment, bool bengali);

// Shows the sheet; true when it closed after a reversal, false when dismissed.
QCoro::Task<bool> showSupplierPaymentReversalSheet(QWidget *context, ProviderContainer &container, bool bengali, QString paymentId);

}  // namespace tavro
