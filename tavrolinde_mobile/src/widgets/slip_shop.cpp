/*
 * Reads the container once for each call and watches nothing, so a heading made before the
 * configuration loads stays as it was until the caller asks again.
 */
#include "tavrolinde_mobile/src/widgets/slip_shop.h"

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

SlipShop slipShopOf(ProviderContainer &container) {
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  const std::optional<SiteConfig> site = config.hasValue() ? std::optional<SiteConfig>(config.value()) : std::nullopt;
  SlipShop shop;
  shop.name = businessNameOrBrand(site ? std::optional<QString>(site->businessName) : std::nullopt, container.read(brandNameProvider));
  if (site) {
    // Confirmation time and VAT rate go in as well: printableStatutoryIds decides what may be
    // printed.
    const PrintableStatutoryIds ids = printableStatutoryIds(site->bin, site->statutoryIdentityConfirmedAt, site->tin, site->vatPct);
    shop.bin = ids.bin;
    shop.tin = ids.tin;
    // An empty address stays nullopt, so callers need to test presence alone.
    if (!site->address.isEmpty()) shop.address = site->address;
  }
  return shop;
}

}  // namespace tavro
