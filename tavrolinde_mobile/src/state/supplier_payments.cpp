/*
 * Reads a supplier payment again and reverses it through the reversal client. Both requests take
 * the client from the container when called and give none if it is absent. A reversal turns the
 * PIN into a hash before anything is sent, and raises purchasingCacheBumpProvider once the server
 * accepted it. The idempotency key is passed on as given, so keeping it across retries is up to
 * the caller.
 */
#include "tavrolinde_mobile/src/state/supplier_payments.h"

#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>
#include <utility>

namespace tavro {

bool canReverseSupplierPayments(ProviderContainer &container) {
  return container.read(supplierPaymentReversalClientProvider) != nullptr;
}

QCoro::Task<std::optional<PurchasingResult<SupplierPaymentVoucherDto>>> readSupplierPaymentForReversal(ProviderContainer &container,
                                                                                                      QString paymentId) {
  const std::shared_ptr<SupplierPaymentReversalClient> client = container.read(supplierPaymentReversalClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->getVoucher(std::move(paymentId));
}

QCoro::Task<std::optional<PurchasingResult<SupplierPaymentReversalDto>>> reverseSupplierPayment(ProviderContainer &container,
                                                                                               QString paymentId, QString reason,
                                                                                               QString managerUserId, QString pin,
                                                                                               QString idempotencyKey) {
  const std::shared_ptr<SupplierPaymentReversalClient> client = container.read(supplierPaymentReversalClientProvider);
  if (!client) co_return std::nullopt;
  // Has to come before the request, which moves managerUserId away; the hash is made from both the
  // user id and the PIN.
  const QString hash = purchasingPinHash(managerUserId, pin);
  PurchasingResult<SupplierPaymentReversalDto> answer =
      co_await client->reverse(std::move(paymentId), std::move(reason), hash, std::move(managerUserId), std::move(idempotencyKey));
  // Only an accepted reversal makes the purchasing views reload. The container is touched after
  // the wait, so it must still exist when the answer arrives.
  if (answer.isOk()) container.update(purchasingCacheBumpProvider, [](int value) { return value + 1; });
  co_return answer;
}

}  // namespace tavro
