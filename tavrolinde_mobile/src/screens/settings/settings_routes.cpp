/*
 * Registers the Settings workspace and its sub-pages in the router's route table. Each entry pairs
 * a path and a route name with a builder that creates the screen when the router asks for it. Most
 * builders are small lambdas that construct one screen class; the commerce pages instead go
 * through commercePage(), which looks up a maker by name, and the two-factor page uses a ready
 * builder. The builders hold no screen and share no state, so what a page shows comes from the
 * container it is given.
 */
#include "tavrolinde_mobile/src/screens/settings/settings_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/security/security_routes.h"
#include "tavrolinde_mobile/src/screens/settings/alerts/alerts_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/business_identity_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/commerce_settings_pages.h"
#include "tavrolinde_mobile/src/screens/settings/connected_apps_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/counter_options_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/custom_domains_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/data_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/delete_account_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/notifications_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/payment_gateways_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/payments_qr_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/quick_discounts_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/receipt_warranty_terms_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/sales_defaults_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/settings_workspace_p.h"
#include "tavrolinde_mobile/src/screens/settings/sms_credit_screen_p.h"
#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen_p.h"

namespace tavro {

namespace settings_routes_detail {

// The page of a commerce settings route: the instalment, loyalty, courier, delivery and storefront contact pages.
RoutePage commercePage(const char *name) {
  // The name is the lookup key, so it must match a name commerceSettingsPage knows; in the table
  // below it is the same string as the route's name. The lookup runs once, while the table is
  // being built, and not when the page is opened.
  const CommerceSettingsPageMaker make = commerceSettingsPage(QString::fromLatin1(name));
  // An unknown name gives an empty RoutePage instead of a builder that would call an empty maker.
  if (!make) return {};
  // The maker is captured by value because the builder is called long after this function has
  // returned.
  return [make](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
    return make(container, &router, parent);
  };
}

}  // namespace settings_routes_detail

// Adds to the routes already in the vector. The guard goes to the settings-emi entry alone; the
// other entries pass no redirect.
void attachSettingsRoutes(std::vector<Route> &routes, const RouteRedirect &emiGuard) {
  using namespace route_builders;
  using settings_routes_detail::commercePage;
  // Paths are written out in full, the /home/settings prefix included. The settings rows and
  // search results push the route string held by a SettingsEntry, so a path changed here has to be
  // compared with the registry as well.
  append(routes, {
      withPage(page("/home/settings", "settings"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The state argument is left unnamed in these lambdas: the screens take nothing
                 // from the path. A category to open first reaches the workspace through
                 // settingsFocusCategoryProvider instead.
                 return new SettingsWorkspace(container, &router, parent);
               }),
      withPage(page("/home/settings/notifications", "settings-notifications"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // A new screen is made for each call and handed over with the given parent, which
                 // owns it as a Qt child. The router is passed on as a pointer, the form the
                 // screen constructors take.
                 return new NotificationsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/sales-defaults", "settings-sales-defaults"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The class comes from the _p header; the plain sales_defaults_screen.h declares
                 // just the percentage helpers.
                 return new SalesDefaultsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/counter-options", "settings-counter-options"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new CounterOptionsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/quick-discounts", "settings-quick-discounts"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The two entries after this one need no lambda: commercePage() returns a
                 // finished builder for the storefront contact page, and twoFactorPage is passed
                 // as it stands.
                 return new QuickDiscountsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/storefront-contact", "settings-storefront-contact"), commercePage("settings-storefront-contact")),
      withPage(page("/home/settings/two-factor", "settings-two-factor"), twoFactorPage),
      withPage(page("/home/settings/alerts", "settings-alerts"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new AlertsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/domains", "settings-domains"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The path says domains while the class is CustomDomainsScreen, so a search for
                 // one does not find the other.
                 return new CustomDomainsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/connected-apps", "settings-connected-apps"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new ConnectedAppsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/sms-templates", "settings-sms-templates"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SmsTemplatesScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/sms-credit", "settings-sms-credit"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SmsCreditScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/business-identity", "settings-business-identity"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new BusinessIdentityScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/warranty-terms", "settings-warranty-terms"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // Reached as warranty-terms, although the class name begins with Receipt.
                 return new ReceiptWarrantyTermsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/payments-qr", "settings-payments-qr"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new PaymentsQrScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/payment-gateways", "settings-payment-gateways"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The loyalty entry that follows repeats its name on purpose: once as the route's
                 // name and once as the key commercePage() looks up. Renaming the route does not
                 // require a new key, but the key has to stay one the lookup knows.
                 return new PaymentGatewaysScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/loyalty", "settings-loyalty"), commercePage("settings-loyalty")),
      withPage(page("/home/settings/facebook", "settings-facebook"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The facebook path opens the MetaCommerceScreen class. After it come courier,
                 // delivery and emi, all made by commercePage(); emi is the one that also carries
                 // emiGuard.
                 return new MetaCommerceScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/courier", "settings-courier"), commercePage("settings-courier")),
      withPage(page("/home/settings/delivery", "settings-delivery"), commercePage("settings-delivery")),
      withPage(page("/home/settings/emi", "settings-emi", {}, emiGuard), commercePage("settings-emi")),
      withPage(page("/home/settings/printers", "settings-printers"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new PrinterSettingsScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/data-export", "settings-data-export"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DataExportScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/delete-account", "settings-delete-account"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DeleteAccountScreen(container, &router, parent);
               }),
      withPage(page("/home/settings/diagnostics", "settings-diagnostics"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // A further page takes the same shape: its _p header above, a path and name of
                 // its own, and a lambda that returns the new screen with the given parent.
                 return new DiagnosticsScreen(container, &router, parent);
               }),
  });
}

}  // namespace tavro
