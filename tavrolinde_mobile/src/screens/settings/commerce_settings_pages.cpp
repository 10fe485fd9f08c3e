/*
 * Maps a settings route name to a function that builds its page, so that callers need not know the
 * page classes.
 */
#include "tavrolinde_mobile/src/screens/settings/commerce_settings_pages.h"

#include "tavrolinde_mobile/src/screens/settings/courier_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/delivery_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/emi_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/loyalty_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/storefront_contact_screen_p.h"

namespace tavro {

namespace {

// Each page type gives its own function with the same signature, which is why one plain function
// pointer type can stand for all of them.
template <class Page>
QWidget *makeCommercePage(ProviderContainer &container, Router *router, QWidget *parent) {
  return new Page(container, router, parent);
}

}  // namespace

// The match is exact and case-sensitive. An unknown name gives a null pointer, so test the result
// before calling it.
CommerceSettingsPageMaker commerceSettingsPage(const QString &name) {
  if (name == QLatin1String("settings-emi")) return &makeCommercePage<EmiSettingsScreen>;
  if (name == QLatin1String("settings-delivery")) return &makeCommercePage<DeliverySettingsScreen>;
  if (name == QLatin1String("settings-loyalty")) return &makeCommercePage<LoyaltySettingsScreen>;
  if (name == QLatin1String("settings-courier")) return &makeCommercePage<CourierSettingsScreen>;
  if (name == QLatin1String("settings-storefront-contact")) return &makeCommercePage<StorefrontContactScreen>;
  return nullptr;
}

}  // namespace tavro
