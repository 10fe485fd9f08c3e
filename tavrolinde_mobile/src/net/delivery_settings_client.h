// The storefront's delivery terms in the site configuration: the default fee, the order amount from which
// delivery is free, same-day delivery and the delivery zones, for the delivery settings.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct DeliveryZone {
  // Made by the caller; never empty.
  QString id;
  // Never empty.
  QString label;
  // Possibly empty.
  QString labelBn;
  // Paisa, never negative.
  qint64 feeMinor = 0;

  // None unless an object with a non-empty "id" and "label" text; a negative fee is 0, a Bengali label
  // that is not a text is empty.
  static std::optional<DeliveryZone> fromJson(const Json &value);
  // "id", "label", "label_bn" (trimmed, left out when blank), "fee_minor".
  Json toJson() const;

  bool operator==(const DeliveryZone &) const = default;
};

struct DeliverySettings {
  static constexpr int kMaxZones = 40;

  // Paisa, never negative.
  qint64 deliveryFeeMinor = 0;
  qint64 freeShippingThresholdMinor = 0;
  bool sameDayDeliveryEnabled = false;
  // In their stored order, at most 40.
  QList<DeliveryZone> zones;

  static DeliverySettings fromSiteConfigJson(const Json &document);
  // The four keys; the whole zone list goes on every save.
  Json toSaveJson() const;

  bool operator==(const DeliverySettings &) const = default;
};

class DeliverySettingsClient {
 public:
  explicit DeliverySettingsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<DeliverySettings>> fetch();
  QCoro::Task<SiteConfigResult<DeliverySettings>> save(DeliverySettings settings);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<DeliverySettingsClient>> deliverySettingsClientProvider;
// No fee, no threshold, no same-day delivery and no zones without a client; fails with
// ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<DeliverySettings> deliverySettingsProvider;

}  // namespace tavro
