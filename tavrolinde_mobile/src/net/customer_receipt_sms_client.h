// Whether the server texts the customer a receipt after every sale ("/api/notifications/customer-receipt"):
// the shop's choice, and the default the server applies when the shop has made none.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class CustomerReceiptChannel { off, sms };

// "off" or "sms".
QString customerReceiptChannelWire(CustomerReceiptChannel channel);
// The channel whose wire text the value is exactly; none for anything else.
std::optional<CustomerReceiptChannel> customerReceiptChannelFromWire(const Json *value);

struct CustomerReceiptSmsSettings {
  CustomerReceiptChannel channel = CustomerReceiptChannel::off;
  CustomerReceiptChannel defaultChannel = CustomerReceiptChannel::off;

  // The default is "default_channel", else off; the channel is "channel", else the default.
  static CustomerReceiptSmsSettings fromJson(const Json &data);

  bool operator==(const CustomerReceiptSmsSettings &) const = default;
};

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
