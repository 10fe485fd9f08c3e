/*
 * Fills the router's table with the inventory pages, in four groups that each append to the route
 * list the caller passes in. An entry pairs a path and a name, sometimes with an argument
 * extractor or a redirect, with a lambda that builds the screen when the route is opened. The
 * lambdas capture nothing: container, router, parent and route state arrive as parameters, so the
 * table may outlive the call that filled it. Entries that create or bulk-change data are wrapped
 * in a permission gate, and literal paths stand ahead of parameter paths that would fit the same
 * address.
 */
#include "tavrolinde_mobile/src/screens/inventory/inventory_routes.h"

#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/route_builders.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipt_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/expiring_soon_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/opening_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_import_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/rapid_receive_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_movements_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_takes_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/storefront_categories_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

namespace tavro {

// Appends to routes and leaves the entries already there in place. Three entries here carry the
// gadget redirect, and one sits behind the inventory.manage gate; the others build their screen
// directly. Paths are written in full rather than nested, so renaming the /home/inventory prefix
// means changing each entry.
void attachInventoryRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // One name for the redirect shared by used stock, serialized intake and variant bulk stock. It
  // is passed as the argument after the extractor, so a gadget route needs an extractor in
  // between, as these three have.
  const RouteRedirect &gadget = gadgetOnlyGuard;
  append(routes, {
      withPage(page("/home/inventory", "inventory"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The screen is returned as a bare pointer and belongs to parent, which
                 // InventoryScreen hands on to QWidget. The router goes in as a pointer because
                 // the screen accepts null there and tests it before navigating.
                 return new InventoryScreen(container, &router, parent);
               }),
      // Bulk price editing is the part of inventory.manage its floor keeps for owners and admins.
      withPage(page("/home/inventory/bulk-prices", "bulk-prices"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Bulk price editor"), QStringLiteral("একসাথে দাম সম্পাদনা"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // This is the one gated route in the file that passes the
                                     // extra true after the builder. Dropping it would leave the
                                     // page with the same gate as the ordinary inventory.manage
                                     // forms.
                                     return new BulkPricesScreen(container, &router, parent);
                                   },
                                   true)),
      withPage(page("/home/inventory/categories", "storefront-categories"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StorefrontCategoriesScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/expiring-soon", "expiring-soon"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The argument order differs here: this constructor takes parent before the
                 // router, while the neighbouring screens take the router second and parent last.
                 return new ExpiringSoonScreen(container, parent, &router);
               }),
      withPage(page("/home/inventory/network-stock", "network-stock"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new NetworkStockScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/distribution/new", "distribution-new"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The form's path is one segment longer than the distribution list's below, and
                 // neither has a parameter, so the two cannot be taken for each other.
                 return new DistributionNewScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/distribution", "distribution"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new DistributionScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/movements", "stock-movements", fromQuery({{"productId", "product_id"}})),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // product_id narrows the movements to one product, as in
                 // /home/inventory/movements?product_id=42. The value is handed over as an
                 // optional, so the screen can tell a missing parameter from a present one. The
                 // same query name stands in the extractor above, so both must change together.
                 return new StockMovementsScreen(container, &router, state.queryParameter(QStringLiteral("product_id")), parent);
               }),
      withPage(page("/home/inventory/used-stock", "used-stock", fromQuery({{"search", "q"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The address says q while the extracted argument is called search; the screen is
                 // given the value of q as an optional, so opening the page without a search
                 // passes no value rather than an empty text.
                 return new UsedStockScreen(container, &router, state.queryParameter(QStringLiteral("q")), parent);
               }),
      withPage(page("/home/inventory/serialized-intake", "serialized-intake",
                    fromQuery({{"modelId", "model_id"}, {"modelName", "model_name"}}), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // Unlike the two query-driven screens above, this one takes plain strings, so a
                 // missing model_id or model_name becomes an empty QString. The screen therefore
                 // cannot tell ?model_id= from no parameter at all.
                 return new SerializedIntakeScreen(container, &router, state.queryParameter(QStringLiteral("model_id")).value_or(QString()),
                                                   state.queryParameter(QStringLiteral("model_name")).value_or(QString()), parent);
               }),
      withPage(page("/home/inventory/variant-bulk-stock/:variantGroupId", "variant-bulk-stock",
                    fromPath("variantGroupId", "variantGroupId"), gadget),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The group id is part of the path, so this page has no form without one. The
                 // name in pathParameter has to match the :variantGroupId placeholder letter for
                 // letter, as does the one in fromPath.
                 return new VariantBulkStockScreen(container, &router, state.pathParameter(QStringLiteral("variantGroupId")), parent);
               }),
  });
}

// Products and stock takes share one pattern: a list or detail page is built directly, and the
// page that creates something is gated by inventory.manage. In both families the "new" path is
// listed before the parameter path, because "new" would also fit :productId or :localId.
void attachProductAndStockTakeRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  // Turns the query into the route's arguments. For ?name=Rice&adopt=1 the map holds name "Rice"
  // and adopt true; with no query it holds just adopt false. The name key is left out when the
  // parameter is missing, so a reader must check for it.
  const RouteArguments productAdd = [](const RouterState &state) {
    QVariantMap arguments;
    if (const auto name = state.queryParameter(QStringLiteral("name"))) arguments.insert(QStringLiteral("name"), *name);
    // Exactly "1" counts as true. A missing parameter is an empty optional, which compares
    // unequal, so it gives false, and so does adopt=true.
    arguments.insert(QStringLiteral("adopt"), state.queryParameter(QStringLiteral("adopt")) == QLatin1String("1"));
    return arguments;
  };
  append(routes, {
      withPage(page("/home/inventory/products/new", "product-add", productAdd),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Add product"), QStringLiteral("পণ্য যোগ"),
                                   [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // The builder reads the query again instead of using the
                                     // argument map from productAdd. The two readings have to stay
                                     // in step: a new parameter, or another spelling of adopt's
                                     // "1", must be added in both places.
                                     ProductAddScreen::Params params;
                                     params.initialName = state.queryParameter(QStringLiteral("name"));
                                     params.adopt = state.queryParameter(QStringLiteral("adopt")) == QLatin1String("1");
                                     // The params are moved in, since the local copy is not needed
                                     // once the screen has them.
                                     return new ProductAddScreen(container, &router, std::move(params), parent);
                                   })),
      withPage(page("/home/inventory/products/:productId", "product-detail", fromPath("productId", "productId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // Any single segment after products/ fits this path, which is why products/new is
                 // listed earlier. The id is passed on as text, with no check here that such a
                 // product exists.
                 return new ProductDetailScreen(container, &router, state.pathParameter(QStringLiteral("productId")), parent);
               }),
      withPage(page("/home/inventory/products/:productId/edit", "product-edit", fromPath("productId", "productId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The trailing /edit makes this path one segment longer than the detail page's,
                 // so the order of these two does not matter.
                 return new ProductEditScreen(container, &router, state.pathParameter(QStringLiteral("productId")), parent);
               }),
      withPage(page("/home/inventory/stock-takes", "stock-takes"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTakesScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/stock-takes/new", "stock-take-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("New stock take"), QStringLiteral("নতুন স্টক টেক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     // Listed between the list and the detail page: behind
                                     // /stock-takes/:localId, the word "new" could be read as the
                                     // id of a stock take.
                                     return new StockTakeNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/stock-takes/:localId", "stock-take-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The id reaches the screen as the text found in the path; finding the stock
                 // take, and dealing with an id that matches none, is left to the screen.
                 return new StockTakeDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
  });
}

// Transfers and received batches are two families of the same shape: a list, a gated "new" form
// and a detail page by localId, in that order. Keep the order when adding to either, so that "new"
// is met before the placeholder that also fits it.
void attachTransferAndReceiveRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/inventory/transfers", "stock-transfers"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTransfersScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/transfers/new", "stock-transfer-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("New stock transfer"), QStringLiteral("নতুন স্টক ট্রান্সফার"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new StockTransferNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/transfers/:localId", "stock-transfer-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 return new StockTransferDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
      withPage(page("/home/inventory/receive", "batch-receive"),
               [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The route named batch-receive opens the list of receipts, not the receiving
                 // form; the form is batch-receive-new below. Code that navigates by name has to
                 // keep the two apart.
                 return new BatchReceiptsScreen(container, &router, parent);
               }),
      withPage(page("/home/inventory/receive/new", "batch-receive-new"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Receive batches"), QStringLiteral("ব্যাচ গ্রহণ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new BatchReceiveNewScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/receive/:localId", "batch-receive-detail", fromPath("localId", "localId")),
               [](const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                 // The route is called batch-receive-detail while the screen speaks of a receipt;
                 // both mean the one entry that localId picks from the list above.
                 return new BatchReceiptDetailScreen(container, &router, state.pathParameter(QStringLiteral("localId")), parent);
               }),
  });
}

// These three paths are literal and take neither path nor query values, so their builders ignore
// the router state and their order is free. The English and Bangla titles go to the gate rather
// than to the screen, so a renamed screen needs its gate title changed here as well.
void attachStockIntakeRoutes(std::vector<Route> &routes) {
  using namespace route_builders;
  append(routes, {
      withPage(page("/home/inventory/rapid-receive", "rapid-receive"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Rapid receive"), QStringLiteral("দ্রুত গ্রহণ"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new RapidReceiveScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/import", "product-import"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Import products"), QStringLiteral("পণ্য ইমপোর্ট"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new ProductImportScreen(container, &router, parent);
                                   })),
      withPage(page("/home/inventory/opening-stock", "opening-stock"),
               permissionGatedPage(QStringLiteral("inventory.manage"), QStringLiteral("Opening stock"), QStringLiteral("প্রারম্ভিক স্টক"),
                                   [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
                                     return new OpeningStockScreen(container, &router, parent);
                                   })),
  });
}

}  // namespace tavro
