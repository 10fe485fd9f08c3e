/*
 * Hands the page its stored gateways and sends one changed gateway to the server, with the
 * manager's PIN turned into an attestation hash on the device first.
 */
#include "tavrolinde_mobile/src/state/payment_gateways.h"

#include "tavrolinde_mobile/src/net/payment_gateway_config_client.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <memory>
#include <utility>

namespace tavro {

const FutureProvider<std::optional<PaymentGatewayConfigList>> &storedPaymentGatewaysProvider() { return paymentGatewayConfigProvider; }

QCoro::Task<std::optional<Result<PaymentGatewayConfig, PaymentGatewayConfigError>>> savePaymentGateway(
    ProviderContainer &container, PaymentGatewaySave change, QString managerUserId, QString pin) {
  const std::shared_ptr<PaymentGatewayConfigClient> client = container.read(paymentGatewayConfigClientProvider);
  if (!client) co_return std::nullopt;
  // The hash needs managerUserId whole, so it is made before the id is moved into the call below;
  // the PIN itself is not passed to the client.
  const QString hash = pinAttestationHash(managerUserId, pin);
  co_return co_await client->saveConfig(std::move(change.gateway), std::move(change.credentials), change.enabled,
                                        std::move(change.mode), std::move(change.merchantId), hash, std::move(managerUserId));
}

}  // namespace tavro
