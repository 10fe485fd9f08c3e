/*
 * Hands the notifications page the stored setting's provider and saves a chosen channel through
 * the current client. Saving does not invalidate that provider, so the caller has the new settings
 * only from the returned result.
 */
#include "tavrolinde_mobile/src/state/customer_receipt_sms.h"

#include "tavrolinde_mobile/src/net/customer_receipt_sms_client.h"

#include <memory>

namespace tavro {

const FutureProvider<CustomerReceiptSmsSettings> &storedCustomerReceiptSmsProvider() { return customerReceiptSmsSettingsProvider; }

QCoro::Task<std::optional<Result<CustomerReceiptSmsSettings, AuthApiError>>> saveCustomerReceiptChannel(
    ProviderContainer &container, CustomerReceiptChannel channel) {
  const std::shared_ptr<CustomerReceiptSmsClient> client = container.read(customerReceiptSmsClientProvider);
  if (!client) co_return std::nullopt;
  co_return co_await client->save(channel);
}

}  // namespace tavro
