/*
 * Adds the purchasing addresses to the app's route list and gives the routes the factories that
 * make their screens. Both attach functions work in two passes: they append their routes, some
 * complete with a factory and some with only address, name and arguments, and then run two helpers
 * that fill in the bare ones by name. The helpers pass over a route that already has a page, so
 * both functions can work on the same list in either order. The factories draw what a screen needs
 * from the RouterState: the id from the path, starting values from the query, and objects handed
 * over by another page from the extra.
 */
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_routes.h"

#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_form_screens_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_voucher_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen_p.h"

namespace tavro {

namespace purchasing_routes_detail {

// The supplier forms, the supplier page and the payment voucher, given to their routes by name.
void attachSupplierAccountPages(std::vector<Route> &routes) {
  // A missing path parameter is the empty id: the screens show their own error for it.
  const auto pathId = [](const RouterState &state) { return state.pathParameter(QStringLiteral("id")); };
  // Each entry pairs a route's name with its factory. The factories outlive this function inside
  // the routes, which is why `pathId` is captured by value; a reference to it would dangle by the
  // time a page is opened.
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
      // Matching goes by name alone, so the order of the routes does not matter, and a name that
      // is not in the list is passed over silently. A misspelt name therefore raises no error
      // here; its route just stays without a page. The test for an existing page keeps a second
      // run over the same list from replacing anything.
      if (route.name == QLatin1String(name) && !route.page) route.page = make;
    }
  }
}

// The purchase orders, the reorder suggestions, the supplier invoices and a new payment, given to their
// routes by name.
void attachPurchasePaperPages(std::vector<Route> &routes) {
  const auto pathId = [](const RouterState &state) { return state.pathParameter(QStringLiteral("id")); };
  // Reading the purchase books needs purchasing.view; drafting an order, a bill or a payment to a supplier
  // needs purchasing.manage. Reached by its address each page is refused as its menu entry and buttons are.
  const auto gated = [](const char *permission, const char *screenEn, const char *screenBn, RoutePage page) {
    // The Bengali title has to be read as UTF-8: "ন" is three bytes there, and fromLatin1 would
    // turn them into three unrelated characters. The permission and the English title are plain
    // ASCII, for which Latin-1 is enough.
    return permissionGatedPage(QString::fromLatin1(permission), QString::fromLatin1(screenEn), QString::fromUtf8(screenBn),
                               std::move(page));
  };
  // Each factory is wrapped in its permission check before it enters the table, so the loop below
  // hands out the gated page and never the bare factory. A new purchasing paper belongs in this
  // table with the permission its buttons ask for.
  const std::pair<const char *, RoutePage> pages[] = {
      {"po-new", gated("purchasing.manage", "New purchase order", "নতুন ক্রয় অর্ডার",
                       [](const RouterState &state, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                         // The order's page opens its draft here for editing, the order riding along as the extra.
                         return new PoNewScreen(c, &r, state.extraAs<PurchaseOrderDetailDto>(), p);
                       })},
      {"po-detail", gated("purchasing.view", "Purchase order", "ক্রয় অর্ডার",
                          [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                            return new PoDetailScreen(c, &r, pathId(s), p);
                          })},
      {"reorder-suggestions", gated("purchasing.view", "Reorder suggestions", "রিঅর্ডার সাজেশন",
                                    [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                      return new ReorderSuggestionsScreen(c, &r, p);
                                    })},
      {"invoice-new", gated("purchasing.manage", "New supplier invoice", "নতুন সরবরাহকারী চালান",
                            [](const RouterState &state, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                              SupplierInvoiceNewArguments arguments;
                              arguments.supplierId = state.queryParameter(QStringLiteral("supplier_id"));
                              arguments.supplierName = state.queryParameter(QStringLiteral("supplier_name"));
                              arguments.grnId = state.queryParameter(QStringLiteral("grn_id"));
                              // The amount is taken only when the whole text is a number that fits
                              // 64 bits. "125000" fills in 125000, while "1250.50" or "abc" leaves
                              // the field unset. toLongLong returns 0 on failure, so without the
                              // flag a bad address would open the form with an amount of zero. A
                              // minus sign passes this test.
                              if (const auto amount = state.queryParameter(QStringLiteral("amount_minor"))) {
                                bool whole = false;
                                const qint64 minor = amount->toLongLong(&whole);
                                if (whole) arguments.amountMinor = minor;
                              }
                              return new SupplierInvoiceNewScreen(c, &r, std::move(arguments), p);
                            })},
      {"invoice-detail", gated("purchasing.view", "Supplier invoice", "সরবরাহকারী চালান",
                               [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                 return new SupplierInvoiceDetailScreen(c, &r, pathId(s), p);
                               })},
      // Money paid out to a supplier: reached by its address it is refused as its buttons are.
      {"payment-new", permissionGatedPage(QStringLiteral("purchasing.manage"), QStringLiteral("New supplier payment"),
                                          QStringLiteral("নতুন সরবরাহকারী পেমেন্ট"),
                                          [](const RouterState &state, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                            // The starting values travel as the extra, not in the
                                            // address, so a visit by the address alone opens the
                                            // form without them.
                                            return new SupplierPaymentNewScreen(c, &r, state.extraAs<PrefillValues>(), p);
                                          })},
  };
  // A page attached earlier to one of these names would win over the gated one. That is why their
  // routes are listed with page() alone and not through withPage.
  for (Route &route : routes) {
    for (const auto &[name, make] : pages) {
      if (route.name == QLatin1String(name) && !route.page) route.page = make;
    }
  }
}

}  // namespace purchasing_routes_detail

void attachPurchasingRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // Fixed addresses stand ahead of the ":id" address that fits them too: "suppliers/new" also
  // matches "suppliers/:id" with "new" as the id. Keep that order when adding a route.
  append(routes, {
      withPage(page("/home/purchasing", "purchasing"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The new screen is a child of `parent`, which deletes it. The hub keeps a plain
                 // reference to the container, which must therefore outlive it, but holds the
                 // router through a QPointer.
                 return new PurchasingHubScreen(container, &router, parent);
               }),
      page("/home/purchasing/suppliers/new", "supplier-new"),
      page("/home/purchasing/suppliers/:id", "supplier-detail", fromPath("id", "id")),
      page("/home/purchasing/suppliers/:id/edit", "supplier-edit", fromPath("id", "id")),
      page("/home/purchasing/reorder", "reorder-suggestions"),
      withPage(page("/home/purchasing/supplier-returns", "supplier-returns"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupplierReturnsScreen(container, &router, parent);
               }),
      withPage(page("/home/purchasing/supplier-returns/new", "supplier-return-new", fromQuery({{"supplierId", "supplier_id"}})),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The screen reads the query itself and does not use the arguments that fromQuery
                 // declares above. If "supplier_id" is renamed, both places have to change.
                 return new SupplierReturnNewScreen(container, &router, state.queryParameter(QStringLiteral("supplier_id")), parent);
               }),
      withPage(page("/home/purchasing/supplier-returns/:id", "supplier-return-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new SupplierReturnDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
  });
  // These calls must follow the append, because the helpers only see routes already in the list.
  // From the routes above, this one fills "supplier-new", "supplier-detail" and "supplier-edit",
  // and the next one fills "reorder-suggestions".
  purchasing_routes_detail::attachSupplierAccountPages(routes);
  purchasing_routes_detail::attachPurchasePaperPages(routes);
}

void attachPurchasePaperRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // Describes the same four query parameters that the "invoice-new" factory reads for its screen,
  // with the same test for a whole number, so the two have to be kept in step. An amount that
  // fails the test leaves "amountMinor" out of the map altogether; it is not entered as zero.
  const RouteArguments invoiceNew = [](const RouterState &state) {
    // fromQuery returns a function, which is called at once with `state` to get the map that the
    // amount is then added to.
    QVariantMap arguments = fromQuery({{"supplierId", "supplier_id"}, {"supplierName", "supplier_name"},
                                       {"grnId", "grn_id"}})(state);
    if (const auto amount = state.queryParameter(QStringLiteral("amount_minor"))) {
      bool whole = false;
      const qint64 minor = amount->toLongLong(&whole);
      if (whole) arguments.insert(QStringLiteral("amountMinor"), minor);
    }
    return arguments;
  };
  // The values are nested one level down, under "prefill". Without an extra of that type the map
  // stays empty and has no such key, which differs from an empty "prefill".
  const RouteArguments paymentNew = [](const RouterState &state) {
    QVariantMap arguments;
    if (const auto prefill = state.extraAs<PrefillValues>()) {
      QVariantMap values;
      for (auto it = prefill->cbegin(); it != prefill->cend(); ++it) values.insert(it.key(), it.value());
      arguments.insert(QStringLiteral("prefill"), values);
    }
    return arguments;
  };
  // The routes listed here with page() alone have no screen until the two helpers at the end have
  // run. As in the other list, each "new" address comes before its ":id" neighbour.
  append(routes, {
      withPage(page("/home/purchasing/invoice-scans", "invoice-scans"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InvoiceScansScreen(container, &router, parent);
               }),
      // The invoice scan review: a new scan, or an existing one by id.
      withPage(page("/home/purchasing/invoice-scans/new", "invoice-scan-new", noId()),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // Both scan routes share one screen, which is told by the id which case it is in:
                 // none here, the id from the path in the next route.
                 return new InvoiceScanReviewScreen(container, &router, std::nullopt, parent);
               }),
      withPage(page("/home/purchasing/invoice-scans/:id", "invoice-scan-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new InvoiceScanReviewScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/purchasing/orders/new", "po-new"),
      page("/home/purchasing/orders/:id", "po-detail", fromPath("id", "id")),
      withPage(page("/home/purchasing/receipts/new", "grn-new",
                    fromQuery({{"purchaseOrderId", "po_id"}, {"supplierId", "supplier_id"}, {"supplierName", "supplier_name"}})),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // Three of the values come from the query and are read here again, under the
                 // names listed in fromQuery above. The draft to edit comes apart from them, as
                 // the extra; without that extra `editGrnId` keeps its default.
                 GrnNewArguments arguments;
                 arguments.poId = state.queryParameter(QStringLiteral("po_id"));
                 arguments.supplierId = state.queryParameter(QStringLiteral("supplier_id"));
                 arguments.supplierName = state.queryParameter(QStringLiteral("supplier_name"));
                 // The receipt detail opens its draft for editing here; editing has no route of its own.
                 if (const auto edit = state.extraAs<GrnEditRequest>()) arguments.editGrnId = edit->grnId;
                 return new GrnNewScreen(container, &router, std::move(arguments), parent);
               }),
      withPage(page("/home/purchasing/receipts/:id", "grn-detail", fromPath("id", "id")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new GrnDetailScreen(container, &router, state.pathParameter(QStringLiteral("id")), parent);
               }),
      page("/home/purchasing/invoices/new", "invoice-new", invoiceNew),
      page("/home/purchasing/invoices/:id", "invoice-detail", fromPath("id", "id")),
      page("/home/purchasing/payments/new", "payment-new", paymentNew),
      page("/home/purchasing/payments/:id", "payment-voucher", fromPath("id", "id")),
  });
  // Of the routes above, this call fills "payment-voucher", and the next one fills the order,
  // invoice and new payment pages. If the other attach function has already run on this list, its
  // routes have their pages by now and are passed over.
  purchasing_routes_detail::attachSupplierAccountPages(routes);
  purchasing_routes_detail::attachPurchasePaperPages(routes);
}

}  // namespace tavro
