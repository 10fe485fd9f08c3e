/*
 * Reads and saves the shop's location inside the site configuration document. StorefrontLocation
 * converts in both directions, and the client passes fromSiteConfigJson to the shared site-config
 * helpers for fetching and for saving alike. The two providers supply the client and the loaded
 * location.
 */
#include "tavrolinde_mobile/src/net/storefront_location_client.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <cmath>

namespace tavro {

namespace storefront_location_detail {

QString trimmedText(const Json &object, std::string_view key) {
  const std::optional<QString> text = readString(object, key);
  return text ? trimText(*text) : QString();
}

std::optional<double> coordinate(const Json &object, std::string_view key, double limit) {
  const std::optional<double> value = readReal(object, key);
  // Both limits are included: a latitude of 90 is kept and 90.5 becomes none. NaN needs the finite
  // check, since it would pass both comparisons.
  if (!value || !std::isfinite(*value) || *value < -limit || *value > limit) return std::nullopt;
  return value;
}

Json coordinateJson(const std::optional<double> &value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace storefront_location_detail

using namespace storefront_location_detail;

StorefrontLocation StorefrontLocation::fromSiteConfigJson(const Json &document) {
  const Json *location = asObject(document, "location");
  // A document without a location object gives an empty location, not an error.
  if (!location) return StorefrontLocation{};
  return StorefrontLocation{trimmedText(*location, "address"), trimmedText(*location, "area"),
                            trimmedText(*location, "city"), coordinate(*location, "lat", 90.0),
                            coordinate(*location, "lng", 180.0)};
}

Json StorefrontLocation::toSaveJson() const {
  Json json = Json::object();
  // The address is written even when empty, while a blank area or city is left out.
  json["address"] = utf8FromQString(trimText(address));
  const QString trimmedArea = trimText(area);
  if (!trimmedArea.isEmpty()) json["area"] = utf8FromQString(trimmedArea);
  const QString trimmedCity = trimText(city);
  if (!trimmedCity.isEmpty()) json["city"] = utf8FromQString(trimmedCity);
  // Unknown coordinates are written as null, so both keys are present in every save and 0 remains
  // a real position.
  json["lat"] = coordinateJson(lat);
  json["lng"] = coordinateJson(lng);
  return json;
}

QCoro::Task<SiteConfigResult<StorefrontLocation>> StorefrontLocationClient::fetch() {
  return fetchSiteConfigKeys(api_, &StorefrontLocation::fromSiteConfigJson);
}

QCoro::Task<SiteConfigResult<StorefrontLocation>> StorefrontLocationClient::save(StorefrontLocation location) {
  Json body = Json::object();
  // The record goes under the same key that fromSiteConfigJson reads.
  body["location"] = location.toSaveJson();
  return saveSiteConfigKeys(api_, std::move(body), &StorefrontLocation::fromSiteConfigJson);
}

const Provider<std::shared_ptr<StorefrontLocationClient>> storefrontLocationClientProvider{
    QStringLiteral("storefrontLocationClientProvider"), &clientOverActiveApi<StorefrontLocationClient>};

const FutureProvider<StorefrontLocation> storefrontLocationProvider{
    QStringLiteral("storefrontLocationProvider"),
    [](Ref ref) -> QCoro::Task<StorefrontLocation> {
      const std::shared_ptr<StorefrontLocationClient> client = ref.watch(storefrontLocationClientProvider);
      // Without a client the provider completes with an empty location, so users can't tell this
      // from a shop that has none set.
      if (!client) co_return StorefrontLocation{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
