/*
 * Gives four counter and payment settings routes their page builders. Each route in the caller's
 * list is compared by exact name, and a match stores a small function that constructs the screen
 * when called. The list keeps its length and order.
 */
#include "tavrolinde_mobile/src/app/payment_settings_pages.h"

#include "tavrolinde_mobile/src/screens/settings/counter_options_screen.h"
#include "tavrolinde_mobile/src/screens/settings/payment_gateways_screen.h"
#include "tavrolinde_mobile/src/screens/settings/payments_qr_screen.h"
#include "tavrolinde_mobile/src/screens/settings/quick_discounts_screen.h"

namespace tavro {

void attachPaymentSettingsPages(std::vector<Route> &routes) {
  for (Route &route : routes) {
    // Tested before the names, so a page that is already set is never replaced, even on a matching
    // route.
    if (route.page) continue;
    if (route.name == QLatin1String("settings-counter-options")) {
      // The lambda captures nothing: container, router and parent arrive at each call, so the
      // stored builder holds no reference that could outlive its object.
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new CounterOptionsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-quick-discounts")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new QuickDiscountsScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-payments-qr")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new PaymentsQrScreen(container, &router, parent);
      };
    } else if (route.name == QLatin1String("settings-payment-gateways")) {
      route.page = [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
        return new PaymentGatewaysScreen(container, &router, parent);
      };
    }
  }
}

}  // namespace tavro
