/*
 * Reads and saves the shop's receipt channel over a single path. Both calls pass their answer
 * through settingsOf, so a save yields the settings the server answers with, not the channel that
 * was asked for. Unknown channel texts fall back to a default and do not fail the call. The
 * settings provider wraps fetch and throws on an Err.
 */
#include "tavrolinde_mobile/src/net/customer_receipt_sms_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"

namespace tavro {

namespace customer_receipt_sms_detail {

const QString kPath = QStringLiteral("/api/notifications/customer-receipt");

Result<CustomerReceiptSmsSettings, AuthApiError> settingsOf(const ApiResult &answer) {
  if (answer.isErr()) return Err(answer.error());
  return Ok(CustomerReceiptSmsSettings::fromJson(answer.value()));
}

}  // namespace customer_receipt_sms_detail

using namespace customer_receipt_sms_detail;

// Any value but sms is written as "off", so a new channel needs its own case here and in
// customerReceiptChannelFromWire.
QString customerReceiptChannelWire(CustomerReceiptChannel channel) {
  return channel == CustomerReceiptChannel::sms ? QStringLiteral("sms") : QStringLiteral("off");
}

// Takes a null pointer so that a findField result can be passed straight in; an empty optional
// then matches neither text.
std::optional<CustomerReceiptChannel> customerReceiptChannelFromWire(const Json *value) {
  const std::optional<QString> text = value ? readString(*value) : std::nullopt;
  if (text == QLatin1String("sms")) return CustomerReceiptChannel::sms;
  if (text == QLatin1String("off")) return CustomerReceiptChannel::off;
  return std::nullopt;
}

CustomerReceiptSmsSettings CustomerReceiptSmsSettings::fromJson(const Json &data) {
  CustomerReceiptSmsSettings settings;
  // The default has to be read first, since the channel falls back to it.
  // {"default_channel":"sms"} gives sms for both; with "channel":"off" added, the channel is off
  // and the default stays sms.
  settings.defaultChannel =
      customerReceiptChannelFromWire(findField(data, "default_channel")).value_or(CustomerReceiptChannel::off);
  settings.channel = customerReceiptChannelFromWire(findField(data, "channel")).value_or(settings.defaultChannel);
  return settings;
}

QCoro::Task<Result<CustomerReceiptSmsSettings, AuthApiError>> CustomerReceiptSmsClient::fetch() {
  const ApiResult answer = co_await api_->getJson(kPath);
  co_return settingsOf(answer);
}

QCoro::Task<Result<CustomerReceiptSmsSettings, AuthApiError>> CustomerReceiptSmsClient::save(
    CustomerReceiptChannel channel) {
  Json body = Json::object();
  body["channel"] = utf8FromQString(customerReceiptChannelWire(channel));
  const ApiResult answer = co_await api_->putJson(kPath, std::move(body));
  co_return settingsOf(answer);
}

const Provider<std::shared_ptr<CustomerReceiptSmsClient>> customerReceiptSmsClientProvider{
    QStringLiteral("customerReceiptSmsClientProvider"), [](Ref &ref) -> std::shared_ptr<CustomerReceiptSmsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<CustomerReceiptSmsClient>(std::move(api));
    }};

const FutureProvider<CustomerReceiptSmsSettings> customerReceiptSmsSettingsProvider{
    QStringLiteral("customerReceiptSmsSettingsProvider"),
    [](Ref ref) -> QCoro::Task<CustomerReceiptSmsSettings> {
      const std::shared_ptr<CustomerReceiptSmsClient> client = ref.watch(customerReceiptSmsClientProvider);
      // Without a client the settings read as off, which looks the same as a shop that chose off.
      if (!client) co_return CustomerReceiptSmsSettings{};
      const Result<CustomerReceiptSmsSettings, AuthApiError> read = co_await client->fetch();
      if (read.isErr()) throw ApiErrorException(read.error());
      co_return read.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
