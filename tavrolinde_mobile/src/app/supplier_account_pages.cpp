/*
 * Compares each route with a local table of names and page functions, and gives a matching route
 * that has no page yet a copy of the function, which builds its screen when called.
 */
#include "tavrolinde_mobile/src/app/supplier_account_pages.h"

#include "tavrolinde_mobile/src/screens/purchasing/supplier_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen.h"

namespace tavro {

void attachSupplierAccountPages(std::vector<Route> &routes) {
  // A missing path parameter is the empty id: the screens show their own error for it.
  const auto pathId = [](const RouterState &state) { return state.pathParameter(QStringLiteral("id")); };
  // The functions capture pathId by value because their copies in the routes outlive this call; a
  // captured reference would dangle once it returned.
  const std::pair<const char *, RoutePage> pages[] = {
      {"supplier-new",
       [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * { return new SupplierNewScreen(c, &r, p); }},
      {"supplier-detail",
       [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * { return new SupplierDetailScreen(c, &r, pathId(s), p); }},
      {"supplier-edit",
       [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * { return new SupplierEditScreen(c, &r, pathId(s), p); }},
      {"payment-voucher",
       [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
         return new SupplierPaymentVoucherScreen(c, &r, pathId(s), p);
       }},
  };
  for (Route &route : routes) {
    for (const auto &[name, make] : pages) {
      // A page set earlier wins, and a second run over the same table changes nothing.
      if (route.name == QLatin1String(name) && !route.page) route.page = make;
    }
  }
}

}  // namespace tavro
