/*
 * Reads the delivery keys of the site configuration into DeliverySettings and writes them back.
 * Reading is lenient: unusable amounts become 0 and unusable zones are skipped, so one bad value
 * does not fail the rest. The client hands these conversions to the shared site-config exchange,
 * and deliverySettingsProvider runs a fetch for its watchers.
 */
#include "tavrolinde_mobile/src/net/delivery_settings_client.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>

namespace tavro {

namespace delivery_settings_detail {

// A JSON number cut toward zero, negative made 0; anything else 0.
qint64 paisaOrZero(const Json &object, std::string_view key) {
  // A missing key counts as 0, and -250 also gives max(0, -250) = 0.
  return std::max<qint64>(0, readWholeNumber(object, key).value_or(0));
}

}  // namespace delivery_settings_detail

using delivery_settings_detail::paisaOrZero;

std::optional<DeliveryZone> DeliveryZone::fromJson(const Json &value) {
  const std::optional<QString> id = readString(value, "id");
  const std::optional<QString> label = readString(value, "label");
  // The check is for empty, not blank: a label of spaces alone still makes a zone.
  if (!id || id->isEmpty() || !label || label->isEmpty()) return std::nullopt;
  return DeliveryZone{*id, *label, readString(value, "label_bn").value_or(QString()), paisaOrZero(value, "fee_minor")};
}

Json DeliveryZone::toJson() const {
  Json json = Json::object();
  json["id"] = utf8FromQString(id);
  json["label"] = utf8FromQString(label);
  // Trimming happens only on the way out, so labelBn in memory keeps its spaces.
  const QString bengali = trimText(labelBn);
  if (!bengali.isEmpty()) json["label_bn"] = utf8FromQString(bengali);
  json["fee_minor"] = feeMinor;
  return json;
}

DeliverySettings DeliverySettings::fromSiteConfigJson(const Json &document) {
  DeliverySettings settings;
  settings.deliveryFeeMinor = paisaOrZero(document, "delivery_fee_minor");
  settings.freeShippingThresholdMinor = paisaOrZero(document, "free_shipping_threshold_minor");
  // The comparison turns an absent or non-boolean flag into false.
  settings.sameDayDeliveryEnabled = readBool(document, "same_day_delivery_enabled") == true;
  if (const Json *zones = asArray(document, "delivery_zones")) {
    for (const Json &entry : *zones) {
      // The limit counts accepted zones, not entries: of 41 entries with one lacking a label, all
      // 40 others are kept.
      if (settings.zones.size() == kMaxZones) break;
      if (std::optional<DeliveryZone> zone = DeliveryZone::fromJson(entry)) settings.zones.append(std::move(*zone));
    }
  }
  return settings;
}

Json DeliverySettings::toSaveJson() const {
  Json body = Json::object();
  body["delivery_fee_minor"] = deliveryFeeMinor;
  body["free_shipping_threshold_minor"] = freeShippingThresholdMinor;
  body["same_day_delivery_enabled"] = sameDayDeliveryEnabled;
  Json list = Json::array();
  // Without zones the key still goes out as an empty array, which is how removing the last zone is
  // sent.
  for (const DeliveryZone &zone : zones) list.push_back(zone.toJson());
  body["delivery_zones"] = std::move(list);
  return body;
}

QCoro::Task<SiteConfigResult<DeliverySettings>> DeliverySettingsClient::fetch() {
  return fetchSiteConfigKeys(api_, &DeliverySettings::fromSiteConfigJson);
}

QCoro::Task<SiteConfigResult<DeliverySettings>> DeliverySettingsClient::save(DeliverySettings settings) {
  return saveSiteConfigKeys(api_, settings.toSaveJson(), &DeliverySettings::fromSiteConfigJson);
}

const Provider<std::shared_ptr<DeliverySettingsClient>> deliverySettingsClientProvider{
    QStringLiteral("deliverySettingsClientProvider"), &clientOverActiveApi<DeliverySettingsClient>};

const FutureProvider<DeliverySettings> deliverySettingsProvider{
    QStringLiteral("deliverySettingsProvider"),
    [](Ref ref) -> QCoro::Task<DeliverySettings> {
      const std::shared_ptr<DeliverySettingsClient> client = ref.watch(deliverySettingsClientProvider);
      // Having no client is a normal state here and gives defaults, while a failed fetch throws.
      if (!client) co_return DeliverySettings{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
