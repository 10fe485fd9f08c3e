// The shop's own online payment gateways ("/api/payment-config"): bKash, Nagad and SSLCommerz, each
// enabled or not, on the gateway's test system ("sandbox") or the live one, with credentials stored on the
// server. Credentials only travel towards the server: a read says whether they are stored ("configured").
// Every save carries a manager's attestation.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/payment_gateway_config_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

class PaymentGatewayConfigClient {
 public:
  explicit PaymentGatewayConfigClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<Result<PaymentGatewayConfigList, PaymentGatewayConfigError>> fetchConfig();
  // PUT of one gateway: "mode", "enabled", "merchant_id" (bKash and Nagad only, null when none),
  // "credentials" (only when given: leaving it out keeps those stored), then the manager's attestation.
  // The answer is the gateway's state as stored. Sent once: a write that may have reached the server is
  // not repeated.
  QCoro::Task<Result<PaymentGatewayConfig, PaymentGatewayConfigError>> saveConfig(
      QString gateway, std::optional<PaymentGatewayCredentials> credentials, bool enabled, QString mode,
      std::optional<QString> merchantId, QString managerPinHash, QString managerUserId);

  static PaymentGatewayConfigError mapAuthError(const AuthApiError &error);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<PaymentGatewayConfigClient>> paymentGatewayConfigClientProvider;
// None without a client; fails with PaymentGatewayConfigLoadException. Auto-disposed.
extern const FutureProvider<std::optional<PaymentGatewayConfigList>> paymentGatewayConfigProvider;

}  // namespace tavro
