// Saves of the parts of the site configuration the settings pages edit: each posts its part and answers what
// the server stored; nothing is queued. Without an API client each answers unauthorised and sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/counter_options_client.h"
#include "tavrolinde_mobile/src/net/delivery_settings_client.h"
#include "tavrolinde_mobile/src/net/emi_settings_client.h"
#include "tavrolinde_mobile/src/net/quick_discounts_client.h"
#include "tavrolinde_mobile/src/net/sales_defaults_client.h"
#include "tavrolinde_mobile/src/net/storefront_location_client.h"

#include <qcoro/qcorotask.h>

namespace tavro {

class ProviderContainer;

// The website's address and map position; once stored, storefrontLocationProvider loads again.
QCoro::Task<SiteConfigResult<StorefrontLocation>> saveStorefrontLocation(ProviderContainer &container, StorefrontLocation location);

// The website's delivery fees: the four keys, the whole zone list on every save.
QCoro::Task<SiteConfigResult<DeliverySettings>> saveDeliverySettings(ProviderContainer &container, DeliverySettings settings);

// The instalment offer, the whole "emi" object on every save.
QCoro::Task<SiteConfigResult<EmiSettings>> saveEmiSettings(ProviderContainer &container, EmiSettings settings);

// The tenders the counter accepts and whether a sale needs an open shift.
QCoro::Task<SiteConfigResult<CounterOptions>> saveCounterOptions(ProviderContainer &container, CounterOptions options);

// VAT, the discount limits and the opening hours; `vatAcknowledged` when the user confirmed a VAT change.
QCoro::Task<SiteConfigResult<SalesDefaults>> saveSalesDefaults(ProviderContainer &container, SalesDefaults defaults,
                                                              bool vatAcknowledged);

// The counter's quick discount presets, replaced as a whole; reset brings back the business type's own.
QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> saveQuickDiscounts(ProviderContainer &container,
                                                                         QList<QuickDiscountPreset> presets);
QCoro::Task<SiteConfigResult<QuickDiscountsSettings>> resetQuickDiscounts(ProviderContainer &container);

}  // namespace tavro
