// A payment to a supplier as its voucher page and its reversal sheet ask for it: the voucher (the voucher
// client's supplierPaymentVoucherProvider and its send actions) and, for a reversal, the payment read again
// and reversed under a manager's PIN, sent as its attestation hash. The caller keeps one idempotency key
// across its retries, so a reversal whose answer was lost and is asked again books once. Each request
// answers none when no workspace is active, and then sends nothing; a reversal the server kept reads the
// purchasing lists and details again.
#pragma once

#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

// Whether a payment can be reversed now: a workspace is active.
bool canReverseSupplierPayments(ProviderContainer &container);
QCoro::Task<std::optional<PurchasingResult<SupplierPaymentVoucherDto>>> readSupplierPaymentForReversal(ProviderContainer &container,
                                                                                                      QString paymentId);
QCoro::Task<std::optional<PurchasingResult<SupplierPaymentReversalDto>>> reverseSupplierPayment(ProviderContainer &container,
                                                                                               QString paymentId, QString reason,
                                                                                               QString managerUserId, QString pin,
                                                                                               QString idempotencyKey);

}  // namespace tavro
