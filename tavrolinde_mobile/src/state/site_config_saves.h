// Saves of the parts of the site configuration the settings pages edit: each posts its part and answers what
// the server stored; nothing is queued. Without an API client each answers unauthorised and sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/delivery_settings_client.h"
#include "tavrolinde_mobile/src/net/storefront_location_client.h"

#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// The website's address and map position; once stored, storefrontLocationProvider loads again.
QCoro::Task<SiteConfigResult<StorefrontLocation>> saveStorefrontLocation(ProviderContainer &container, StorefrontLocation location);

// The website's delivery fees: the four keys, the whole zone list on every save.
QCoro::Task<SiteConfigResult<DeliverySettings>> saveDeliverySettings(ProviderContainer &container, DeliverySettings settings);

}  // namespace tavro
