// The shop as a counter slip (a claim slip, a payout voucher) heads it: the business name, or the brand's while
// the site's configuration has none, and from that configuration the BIN and TIN that may be printed and the
// address. Without a configuration loaded only the name is known.
#pragma once

#include <QString>

#include <optional>

namespace tavro {

class ProviderContainer;

struct SlipShop {
  QString name;
  std::optional<QString> bin;
  std::optional<QString> tin;
  std::optional<QString> address;
};

SlipShop slipShopOf(ProviderContainer &container);

}  // namespace tavro
