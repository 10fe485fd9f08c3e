// Whether a sale to a customer with a phone number sends them a paid SMS receipt, as the workspace's
// setting holds it: the channel chosen and the platform's default.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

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

}  // namespace tavro
