// The storefront's address and map position ("location" of the site configuration), for the storefront
// contact settings. The whole location object is replaced on every save.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QString>

#include <optional>

namespace tavro {

struct StorefrontLocation {
  // Trimmed, possibly empty.
  QString address;
  QString area;
  QString city;
  // Finite, -90 to 90.
  std::optional<double> lat;
  // Finite, -180 to 180.
  std::optional<double> lng;

  // The empty location when "location" is not an object; texts trimmed; a coordinate out of its range,
  // or not a number, is none.
  static StorefrontLocation fromSiteConfigJson(const Json &document);
  // The object inside "location": "address" always, "area" and "city" when not blank, "lat" and "lng"
  // always (null clears them).
  Json toSaveJson() const;

  bool operator==(const StorefrontLocation &) const = default;
};

class StorefrontLocationClient {
 public:
  explicit StorefrontLocationClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<StorefrontLocation>> fetch();
  // POST {"location": …}.
  QCoro::Task<SiteConfigResult<StorefrontLocation>> save(StorefrontLocation location);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<StorefrontLocationClient>> storefrontLocationClientProvider;
// The empty location without a client; fails with ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<StorefrontLocation> storefrontLocationProvider;

}  // namespace tavro
