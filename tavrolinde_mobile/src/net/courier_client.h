// The courier settings of the workspace, one provider at a time ("pathao", "steadfast", "redx"): whether it
// is enabled, whether the server holds working credentials, and the credential fields. Beside them the
// providers through which the order screens reach the couriers that can take a booking and the shipments
// of an order (the shipment operations are OrdersClient's).
//
// Answers are read leniently: a value of the wrong JSON type reads as absent. No log line or error text
// holds a credential value.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/courier_values.h"
#include "tavrolinde_mobile/src/net/orders_client.h"
#include "tavrolinde_shared/src/state/provider.h"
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

// Text keys with text values, in the order they were given.
class CourierClient {
 public:
  explicit CourierClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/courier/config/<provider>".
  QCoro::Task<Result<CourierConfig, CourierConfigError>> fetchConfig(QString provider);
  // PUT "/api/courier/config/<provider>" {"enabled", "credentials"}; the saved configuration.
  QCoro::Task<Result<CourierConfig, CourierConfigError>> saveConfig(QString provider, CourierCredentials credentials,
                                                                    bool enabled);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<CourierClient>> courierClientProvider;
// One provider's configuration; none without a client; fails with CourierConfigLoadException.
extern const FutureProviderFamily<std::optional<CourierConfig>, QString> courierConfigProvider;
// The couriers that can take a booking; empty without a client or when the list cannot be read.
extern const FutureProvider<QList<CourierProviderInfo>> courierProvidersProvider;
// The shipments of one order; fails with an OrdersFailure ("No active workspace" without a client).
extern const FutureProviderFamily<QList<Shipment>, QString> orderShipmentsProvider;

}  // namespace tavro
