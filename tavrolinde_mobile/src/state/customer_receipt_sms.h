// The customer receipt SMS setting of the notifications page: the stored setting to watch, and its save.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/customer_receipt_sms_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The setting as the server holds it.
const FutureProvider<CustomerReceiptSmsSettings> &storedCustomerReceiptSmsProvider();

// The settings as the server answers the save; none without the active workspace, and nothing is sent.
QCoro::Task<std::optional<Result<CustomerReceiptSmsSettings, AuthApiError>>> saveCustomerReceiptChannel(
    ProviderContainer &container, CustomerReceiptChannel channel);

}  // namespace tavro
