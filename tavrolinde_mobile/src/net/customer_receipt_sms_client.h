// Whether the server texts the customer a receipt after every sale ("/api/notifications/customer-receipt"):
// the shop's choice, and the default the server applies when the shop has made none.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/customer_receipt_sms_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class CustomerReceiptSmsClient {
 public:
  explicit CustomerReceiptSmsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<CustomerReceiptSmsSettings, AuthApiError>> fetch();
  // PUT {"channel": …}; the settings as the server answers them.
  QCoro::Task<Result<CustomerReceiptSmsSettings, AuthApiError>> save(CustomerReceiptChannel channel);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<CustomerReceiptSmsClient>> customerReceiptSmsClientProvider;
// Off and off without a client; fails with ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<CustomerReceiptSmsSettings> customerReceiptSmsSettingsProvider;

}  // namespace tavro
