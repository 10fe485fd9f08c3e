/*
 * Reads and saves one courier provider's settings over the API client, and offers them, the list
 * of couriers and an order's shipments as providers. Both settings calls build their path with
 * courierConfigPath, send the request and read the answer with CourierConfig::fromJson. The
 * couriers and shipments come from OrdersClient instead. The providers differ in how they treat a
 * missing client or a failed read, and the screens depend on that difference.
 */
#include "tavrolinde_mobile/src/net/courier_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

namespace tavro {

namespace courier_client_detail {

// The provider name becomes part of the URL, so it goes through WorkerPaths::segment first. A
// rejected name is returned as a CourierConfigError and the callers stop before sending a request.
Result<QString, CourierConfigError> courierConfigPath(const QString &provider) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(provider, QStringLiteral("courier provider"));
  if (segment.isErr()) return Err(CourierConfigError::fromApiError(segment.error()));
  return Ok(QStringLiteral("/api/courier/config/") + segment.value());
}

}  // namespace courier_client_detail

using courier_client_detail::courierConfigPath;

// Reading cannot fail: flags that are missing or not boolean become false, and credentials that
// are not an object leave the list empty.
CourierConfig CourierConfig::fromJson(const Json &object) {
  CourierConfig config;
  config.enabled = readBool(object, "enabled").value_or(false);
  config.configured = readBool(object, "configured").value_or(false);
  if (const Json *credentials = findField(object, "credentials"); credentials && credentials->is_object()) {
    for (auto entry = credentials->begin(); entry != credentials->end(); ++entry) {
      // Only text values are kept. From {"store_id": "42", "sandbox": true} the list receives
      // "store_id" alone.
      if (const std::optional<QString> value = readString(entry.value())) {
        config.credentials.append({qStringFromUtf8(entry.key()), *value});
      }
    }
  }
  return config;
}

// A validation error carries a code in each case, "unknown" when the server gave none; the other
// kinds are built without one. Timeout and cancellation count as network.
CourierConfigError CourierConfigError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation:
      return CourierConfigError(CourierConfigErrorKind::validation, error.message(),
                                error.code().value_or(QStringLiteral("unknown")));
    case AuthApiErrorKind::server: return CourierConfigError(CourierConfigErrorKind::server, error.message());
    case AuthApiErrorKind::unauthorized: return CourierConfigError(CourierConfigErrorKind::unauthorized, error.message());
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: break;
  }
  return CourierConfigError(CourierConfigErrorKind::network, error.message());
}

QString CourierConfigError::typeName() const {
  switch (kind_) {
    case CourierConfigErrorKind::validation: return QStringLiteral("CourierConfigValidationError");
    case CourierConfigErrorKind::server: return QStringLiteral("CourierConfigServerError");
    case CourierConfigErrorKind::unauthorized: return QStringLiteral("CourierConfigUnauthorizedError");
    case CourierConfigErrorKind::network: return QStringLiteral("CourierConfigNetworkError");
  }
  // Reached only if kind_ holds a value outside the enumerators; it gives the function a result on
  // every path.
  return QStringLiteral("CourierConfigError");
}

QCoro::Task<Result<CourierConfig, CourierConfigError>> CourierClient::fetchConfig(QString provider) {
  const Result<QString, CourierConfigError> path = courierConfigPath(provider);
  if (path.isErr()) co_return Err(path.error());
  const ApiResult answer = co_await api_->getJson(path.value());
  if (answer.isErr()) co_return Err(CourierConfigError::fromApiError(answer.error()));
  co_return Ok(CourierConfig::fromJson(answer.value()));
}

QCoro::Task<Result<CourierConfig, CourierConfigError>> CourierClient::saveConfig(QString provider,
                                                                                 CourierCredentials credentials,
                                                                                 bool enabled) {
  const Result<QString, CourierConfigError> path = courierConfigPath(provider);
  if (path.isErr()) co_return Err(path.error());
  Json fields = Json::object();
  // Pairs with the same key collapse into one field and the later value wins: "store_id" given as
  // "1" and then "2" is sent as "2". An empty list is sent as an empty object.
  for (const auto &[key, value] : credentials) fields[utf8FromQString(key)] = utf8FromQString(value);
  Json body = Json::object();
  body["enabled"] = enabled;
  body["credentials"] = std::move(fields);
  const ApiResult answer = co_await api_->putJson(path.value(), std::move(body));
  if (answer.isErr()) co_return Err(CourierConfigError::fromApiError(answer.error()));
  // The result is built from the server's answer, not from the arguments, so it shows what the
  // server reports after the save.
  co_return Ok(CourierConfig::fromJson(answer.value()));
}

const Provider<std::shared_ptr<CourierClient>> courierClientProvider{
    QStringLiteral("courierClientProvider"), [](Ref &ref) -> std::shared_ptr<CourierClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CourierClient>(std::move(api));
    }};

// Three outcomes stay apart: nullopt means there is no client, a value is the configuration, and a
// failed read throws. The lambda takes Ref by value because the coroutine may still be suspended
// after the caller's object is gone.
const FutureProviderFamily<std::optional<CourierConfig>, QString> courierConfigProvider{
    QStringLiteral("courierConfigProvider"),
    [](Ref ref, QString provider) -> QCoro::Task<std::optional<CourierConfig>> {
      const std::shared_ptr<CourierClient> client = ref.watch(courierClientProvider);
      if (!client) co_return std::nullopt;
      Result<CourierConfig, CourierConfigError> config = co_await client->fetchConfig(std::move(provider));
      // Only the message goes into the exception; the kind and the code of the error stop here.
      if (config.isErr()) throw CourierConfigLoadException(config.error().message());
      co_return config.value();
    },
    Lifetime::autoDispose};

const FutureProvider<QList<CourierProviderInfo>> courierProvidersProvider{
    QStringLiteral("courierProvidersProvider"),
    [](Ref ref) -> QCoro::Task<QList<CourierProviderInfo>> {
      const std::shared_ptr<OrdersClient> client = ref.watch(ordersClientProvider);
      if (!client) co_return QList<CourierProviderInfo>();
      OrdersResult<QList<CourierProviderInfo>> providers = co_await client->listCourierProviders();
      // A failed read gives the same empty list as a missing client, so users of this provider
      // cannot tell either from a workspace without couriers.
      if (providers.isErr()) co_return QList<CourierProviderInfo>();
      co_return providers.value();
    },
    Lifetime::autoDispose};

const FutureProviderFamily<QList<Shipment>, QString> orderShipmentsProvider{
    QStringLiteral("orderShipmentsProvider"),
    [](Ref ref, QString orderId) -> QCoro::Task<QList<Shipment>> {
      const std::shared_ptr<OrdersClient> client = ref.watch(ordersClientProvider);
      // Unlike the courier list, a missing client and a failed read both throw here. An empty
      // result therefore means the list was read and the order has no shipments.
      if (!client) throw OrdersFailure(OrdersError::noWorkspace());
      OrdersResult<QList<Shipment>> shipments = co_await client->listShipments(std::move(orderId));
      if (shipments.isErr()) throw OrdersFailure(shipments.error());
      co_return shipments.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
