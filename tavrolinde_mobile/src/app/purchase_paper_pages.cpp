/*
 * Gives the purchasing routes their page builders, each wrapped in a permission gate. A local
 * table pairs route names with gated builders, and the final loops copy a builder into each
 * matching route that has no page. When a builder runs, it takes what its screen needs from the
 * location: a path id, query parameters, or an object carried as the extra.
 */
#include "tavrolinde_mobile/src/app/purchase_paper_pages.h"

#include "tavrolinde_mobile/src/app/route_tables.h"
#include "tavrolinde_mobile/src/screens/more/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen.h"

namespace tavro {

void attachPurchasePaperPages(std::vector<Route> &routes) {
  // Captures nothing, so the detail builders can hold their own copy of it after this function has
  // returned.
  const auto pathId = [](const RouterState &state) { return state.pathParameter(QStringLiteral("id")); };
  // Reading the purchase books needs purchasing.view; drafting an order, a bill or a payment to a supplier
  // needs purchasing.manage. Reached by its address each page is refused as its menu entry and buttons are.
  const auto gated = [](const char *permission, const char *screenEn, const char *screenBn, RoutePage page) {
    // The Bengali title must be decoded as UTF-8: read as Latin-1, each of its bytes would become
    // a separate wrong character. The permission and the English title are plain ASCII, for which
    // Latin-1 is enough.
    return permissionGatedPage(QString::fromLatin1(permission), QString::fromLatin1(screenEn), QString::fromUtf8(screenBn),
                               std::move(page));
  };
  // The gates are created while this table is filled, but the screens inside them are not: those
  // wait for the inner builder to be called.
  const std::pair<const char *, RoutePage> pages[] = {
      {"po-new", gated("purchasing.manage", "New purchase order", "নতুন ক্রয় অর্ডার",
                       [](const RouterState &state, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                         // The order's page opens its draft here for editing, the order riding along as the extra.
                         return new PoNewScreen(c, &r, state.extraAs<PurchaseOrderDetailDto>(), p);
                       })},
      {"po-detail", gated("purchasing.view", "Purchase order", "ক্রয় অর্ডার",
                          [pathId](const RouterState &s, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                            // The id is read from the location at each call, so one stored builder
                            // serves the page of any order.
                            return new PoDetailScreen(c, &r, pathId(s), p);
                          })},
      {"reorder-suggestions", gated("purchasing.view", "Reorder suggestions", "রিঅর্ডার সাজেশন",
                                    [](const RouterState &, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                                      return new ReorderSuggestionsScreen(c, &r, p);
                                    })},
      {"invoice-new", gated("purchasing.manage", "New supplier invoice", "নতুন সরবরাহকারী চালান",
                            [](const RouterState &state, ProviderContainer &c, Router &r, QWidget *p) -> QWidget * {
                              // A new invoice can be prefilled from the query. Each text is passed
                              // on as read, so a parameter that is absent stays absent.
                              SupplierInvoiceNewArguments arguments;
                              arguments.supplierId = state.queryParameter(QStringLiteral("supplier_id"));
                              arguments.supplierName = state.queryParameter(QStringLiteral("supplier_name"));
                              arguments.grnId = state.queryParameter(QStringLiteral("grn_id"));
                              // The amount is taken only if the whole text is an integer that fits
                              // in 64 bits. With amount_minor=12500 the field becomes 12500; with
                              // 12.50, an empty text or a number too large, the parse fails and
                              // the field keeps its default.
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
                                            // The prefill travels as the location's extra rather
                                            // than in the query, unlike that of the invoice page.
                                            return new SupplierPaymentNewScreen(c, &r, state.extraAs<PrefillValues>(), p);
                                          })},
  };
  for (Route &route : routes) {
    for (const auto &[name, make] : pages) {
      // Testing for a page here keeps one attached earlier, and also means that the first table
      // entry for a name would win over a later duplicate.
      if (route.name == QLatin1String(name) && !route.page) route.page = make;
    }
  }
}

}  // namespace tavro
