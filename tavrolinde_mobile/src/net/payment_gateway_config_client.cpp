/*
 * Reads and saves the payment gateway settings, turning lenient JSON into configs and API errors
 * into PaymentGatewayConfigError. A save looks at the raw answer for one special refusal code
 * before the usual reading, whereas a fetch goes straight through getJson. The providers at the
 * end follow the API client and expose the fetched list to watchers.
 */
#include "tavrolinde_mobile/src/net/payment_gateway_config_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace payment_gateway_config_detail {

// The text when something is left of it once trimmed, as it came.
std::optional<QString> unlessBlank(const Json &object, std::string_view key) {
  std::optional<QString> text = readString(object, key);
  if (!text || trimText(*text).isEmpty()) return std::nullopt;
  return text;
}

// The API client reads the code "invalid_credentials" as a failed sign-in. From this endpoint it means a
// gateway credential the server could not use: a refusal of the form, told apart by its code.
std::optional<AuthApiError> refusedCredentials(const HttpResult &result) {
  // A 401 is left to the usual mapping even when its body carries the code.
  if (result.isErr() || result.value().status == 401) return std::nullopt;
  const std::optional<Json> body = decodeResponseJson(result.value());
  const Json *error = body ? asObject(*body, "error") : nullptr;
  // Two shapes are understood: {"error": {"code": "invalid_credentials", "message": "..."}} and
  // the flat {"error": "invalid_credentials", "message": "..."}.
  const std::optional<QString> code = error ? readString(*error, "code") : (body ? readString(*body, "error") : std::nullopt);
  // An absent code also compares unequal and leaves here, so below this line both code and body
  // are known to hold a value.
  if (code != QLatin1String("invalid_credentials")) return std::nullopt;
  const std::optional<QString> message = error ? readString(*error, "message") : readString(*body, "message");
  // Without a message the code itself serves as the text.
  return AuthApiError::validation(*code, message.value_or(*code));
}

// Decides whether saveConfig sends "merchant_id" at all; the match is exact, in lower case.
bool carriesMerchantId(const QString &gateway) {
  return gateway == QLatin1String("bkash") || gateway == QLatin1String("nagad");
}

}  // namespace payment_gateway_config_detail

using payment_gateway_config_detail::unlessBlank;

PaymentGatewayConfig PaymentGatewayConfig::empty(const QString &provider) {
  PaymentGatewayConfig config;
  config.provider = provider;
  return config;
}

PaymentGatewayConfig PaymentGatewayConfig::fromJson(const QString &provider, const Json &object) {
  PaymentGatewayConfig config;
  // The name asked for stands in when the answer leaves the provider out or blank, so a saved
  // config still names its gateway.
  config.provider = unlessBlank(object, "provider").value_or(provider);
  // An absent value compares unequal to true, so only an explicit true switches the gateway on.
  config.enabled = readBool(object, "enabled") == true;
  // Anything but the exact text "live" reads as sandbox, "LIVE" and a missing mode included, so an
  // unknown mode is never shown as live.
  config.mode = readString(object, "mode") == QLatin1String("live") ? QStringLiteral("live") : QStringLiteral("sandbox");
  config.configured = readBool(object, "configured") == true;
  config.merchantId = unlessBlank(object, "merchant_id");
  return config;
}

PaymentGatewayConfigList PaymentGatewayConfigList::fromJson(const Json &data) {
  PaymentGatewayConfigList list;
  const Json *entries = asArray(data, "providers");
  if (!entries) return list;
  for (const Json &entry : *entries) {
    const std::optional<QString> provider = unlessBlank(entry, "provider");
    // Entries without a usable provider name are left out, since forProvider could not find them.
    if (provider) list.configs.append(PaymentGatewayConfig::fromJson(*provider, entry));
  }
  return list;
}

// The first exact match wins when a provider is listed twice. An unlisted provider gets an empty
// config carrying its name, so the caller needs no check for a missing one.
PaymentGatewayConfig PaymentGatewayConfigList::forProvider(const QString &provider) const {
  for (const PaymentGatewayConfig &config : configs) {
    if (config.provider == provider) return config;
  }
  return PaymentGatewayConfig::empty(provider);
}

QString PaymentGatewayConfigError::typeName() const {
  switch (kind) {
    case PaymentGatewayConfigErrorKind::validation: return QStringLiteral("PaymentGatewayConfigValidationError");
    case PaymentGatewayConfigErrorKind::unauthorized: return QStringLiteral("PaymentGatewayConfigUnauthorizedError");
    case PaymentGatewayConfigErrorKind::network: return QStringLiteral("PaymentGatewayConfigNetworkError");
    // Leaves the switch for the return below, which also gives the function a result on every
    // path.
    case PaymentGatewayConfigErrorKind::server: break;
  }
  return QStringLiteral("PaymentGatewayConfigServerError");
}

// Only a validation error keeps its code, which lets a form tell "invalid_credentials" from other
// refusals. Whatever is neither validation, server nor unauthorized counts as a network error.
PaymentGatewayConfigError PaymentGatewayConfigClient::mapAuthError(const AuthApiError &error) {
  using Kind = PaymentGatewayConfigErrorKind;
  if (error.isValidation()) return {Kind::validation, error.message(), error.code().value_or(QString())};
  if (error.isServer()) return {Kind::server, error.message(), {}};
  if (error.isUnauthorized()) return {Kind::unauthorized, error.message(), {}};
  return {Kind::network, error.message(), {}};
}

QCoro::Task<Result<PaymentGatewayConfigList, PaymentGatewayConfigError>> PaymentGatewayConfigClient::fetchConfig() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/payment-config"));
  if (answer.isErr()) co_return Err(mapAuthError(answer.error()));
  co_return Ok(PaymentGatewayConfigList::fromJson(answer.value()));
}

QCoro::Task<Result<PaymentGatewayConfig, PaymentGatewayConfigError>> PaymentGatewayConfigClient::saveConfig(
    QString gateway, std::optional<PaymentGatewayCredentials> credentials, bool enabled, QString mode,
    std::optional<QString> merchantId, QString managerPinHash, QString managerUserId) {
  // The gateway becomes part of the path, so a name that cannot be one segment ends the call
  // before anything is sent.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(gateway, QStringLiteral("gateway"));
  if (segment.isErr()) co_return Err(mapAuthError(segment.error()));
  Json body = Json::object();
  body["mode"] = utf8FromQString(mode);
  body["enabled"] = enabled;
  if (payment_gateway_config_detail::carriesMerchantId(gateway)) {
    // For these gateways the key is always present, null when no id is given; for others it is
    // left out even if the caller passed one.
    body["merchant_id"] = merchantId ? Json(utf8FromQString(*merchantId)) : Json(nullptr);
  }
  // No credentials means no "credentials" key, while a given but empty set still sends an empty
  // object.
  if (credentials) {
    Json fields = Json::object();
    for (const auto &[field, value] : *credentials) fields[utf8FromQString(field)] = utf8FromQString(value);
    body["credentials"] = std::move(fields);
  }
  body["manager_pin_hash"] = utf8FromQString(managerPinHash);
  body["manager_user_id"] = utf8FromQString(managerUserId);
  // Sent once, as it is, so that the refusal's code can be read before the usual mapping.
  ApiRequest request;
  request.method = QByteArrayLiteral("PUT");
  request.path = QStringLiteral("/api/payment-config/") + segment.value();
  request.headers.add("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  const HttpResult result = co_await api_->send(std::move(request));
  // Must come before readHttpResult, which would report this code as a failed sign-in. For
  // example, a 422 with {"error": {"code": "invalid_credentials"}} ends as a validation error
  // whose code and message are both "invalid_credentials".
  if (std::optional<AuthApiError> refused = payment_gateway_config_detail::refusedCredentials(result)) {
    co_return Err(mapAuthError(*refused));
  }
  const ApiResult answer = readHttpResult(result);
  if (answer.isErr()) co_return Err(mapAuthError(answer.error()));
  // The config returned is read from the server's answer, not from the values sent, so a field
  // missing there takes its default.
  co_return Ok(PaymentGatewayConfig::fromJson(gateway, answer.value()));
}

const Provider<std::shared_ptr<PaymentGatewayConfigClient>> paymentGatewayConfigClientProvider{
    QStringLiteral("paymentGatewayConfigClientProvider"), [](Ref &ref) -> std::shared_ptr<PaymentGatewayConfigClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Without an API client there is no config client either, and paymentGatewayConfigProvider
      // then yields an empty optional rather than an error.
      if (!api) return nullptr;
      return std::make_shared<PaymentGatewayConfigClient>(std::move(api));
    }};

const FutureProvider<std::optional<PaymentGatewayConfigList>> paymentGatewayConfigProvider{
    QStringLiteral("paymentGatewayConfigProvider"),
    [](Ref ref) -> QCoro::Task<std::optional<PaymentGatewayConfigList>> {
      const std::shared_ptr<PaymentGatewayConfigClient> client = ref.watch(paymentGatewayConfigClientProvider);
      if (!client) co_return std::nullopt;
      const Result<PaymentGatewayConfigList, PaymentGatewayConfigError> read = co_await client->fetchConfig();
      // Watchers can tell three outcomes apart: an empty optional for no client, this exception
      // for a failed fetch, and a list otherwise. Only the message travels on; the error's kind
      // and code stay behind.
      if (read.isErr()) throw PaymentGatewayConfigLoadException(read.error().message);
      co_return read.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
