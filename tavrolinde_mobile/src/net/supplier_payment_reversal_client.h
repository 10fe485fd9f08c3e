// Reversing a supplier payment: the server records a matching negative entry against it under a manager's
// attestation and a reason; the payment itself is never deleted. The caller's idempotency key goes with the
// request (the client never makes one), so a repeated tap or the API client's own retry records the
// reversal once. Errors are the purchasing family.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

// The reversal entry the server recorded.
struct SupplierPaymentReversalDto {
  QString id;
  QString paymentNo;
  static SupplierPaymentReversalDto fromJson(const Json &data);
  bool operator==(const SupplierPaymentReversalDto &) const = default;
};

class SupplierPaymentReversalClient {
 public:
  explicit SupplierPaymentReversalClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // An empty payment id is PurchasingNotFoundError "Missing payment id", without a request.
  QCoro::Task<PurchasingResult<SupplierPaymentVoucherDto>> getVoucher(QString paymentId);
  // {"reason", "manager_pin_hash", "manager_user_id" (left out when empty)} with the key as
  // "Idempotency-Key" (an empty key, never meant, becomes a fresh one for this call).
  QCoro::Task<PurchasingResult<SupplierPaymentReversalDto>> reverse(QString paymentId, QString reason,
                                                                    QString managerPinHash, QString managerUserId,
                                                                    QString idempotencyKey);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Null without a workspace client.
extern const Provider<std::shared_ptr<SupplierPaymentReversalClient>> supplierPaymentReversalClientProvider;

}  // namespace tavro
