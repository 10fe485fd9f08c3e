// The payment gateways page's list and saves. A save carries the manager's attestation, hashed here from the
// PIN typed, and is sent once.
#pragma once

#include "tavrolinde_mobile/src/net/payment_gateway_config_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The gateways as the server holds them; none without a workspace.
const FutureProvider<std::optional<PaymentGatewayConfigList>> &storedPaymentGatewaysProvider();

struct PaymentGatewaySave {
  QString gateway;  // "bkash", "nagad", "sslcommerz"
  std::optional<PaymentGatewayCredentials> credentials;  // none keeps the stored ones
  bool enabled = false;
  QString mode;
  std::optional<QString> merchantId;
};

// The gateway as stored; none without the active workspace, and nothing is sent.
QCoro::Task<std::optional<Result<PaymentGatewayConfig, PaymentGatewayConfigError>>> savePaymentGateway(
    ProviderContainer &container, PaymentGatewaySave change, QString managerUserId, QString pin);

}  // namespace tavro
