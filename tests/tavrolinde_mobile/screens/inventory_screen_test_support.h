// The inventory home over the test world: its loopback server answering "/api/products" and "/api/batches",
// its fake clock and timers and its database, in a themed window offscreen, for workspace "shop".
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>

#include <memory>

namespace tavro::inventory_screen_test {

using Json = nlohmann::ordered_json;

// Prices are in paisa, a hundredth of a taka, so the defaults stand for an MRP of 100.00 and a
// price of 90.00. The object is returned by value, and a caller may overwrite a key or add one the
// base set lacks, such as "therapeutic_class".
inline Json productJson(const char *id, const char *name, qint64 stock, qint64 mrp = 10000, qint64 price = 9000) {
  return Json{{"id", id}, {"brand_name", name}, {"generic_name", "Paracetamol"}, {"strength", "500 mg"},
              {"manufacturer", "Square"}, {"mrp_paisa", mrp}, {"price_paisa", price}, {"stock_on_hand", stock}};
}

// Wraps the products in the success envelope, always with status 200. Without a `total` the key is
// left out altogether, neither null nor 0, so a reader can tell "not counted" from "none".
inline test::LoopbackHttpResponse pageOf(const std::vector<Json> &products, bool hasMore = false, std::optional<qint64> total = {}) {
  Json data = Json::object();
  Json items = Json::array();
  for (const Json &product : products) items.push_back(product);
  data["items"] = items;
  data["has_more"] = hasMore;
  if (total) data["total"] = *total;
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

// "/api/batches" as a server answers the Batches tab: `lots` narrowed by "q" (in the lot's number or its
// product's names, any case), soonest expiry first, in pages of "limit".
inline test::LoopbackHttpHandler batchesServedFrom(std::vector<Json> lots) {
  // Expiry dates are compared as text, which is in date order only while they are written year
  // first and zero padded. A lot without the key counts as an empty string and comes first; lots
  // with equal dates keep the order the test gave them.
  std::stable_sort(lots.begin(), lots.end(), [](const Json &a, const Json &b) {
    return a.value("expiry_date", std::string()) < b.value("expiry_date", std::string());
  });
  // The handler owns the sorted lots, so it may outlive the caller's vector. Each request filters
  // and pages them afresh.
  return [lots = std::move(lots)](const test::LoopbackHttpRequest &request) {
    // A missing "q" reads as an empty string, as does one of blanks only after trimming, and then
    // no lot is filtered out.
    const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed().toLower();
    const auto has = [&q](const Json &lot, const char *key) {
      return QString::fromStdString(lot.value(key, std::string())).toLower().contains(q);
    };
    std::vector<Json> kept;
    for (const Json &lot : lots) {
      if (q.isEmpty() || has(lot, "batch_no") || has(lot, "brand_name") || has(lot, "generic_name")) kept.push_back(lot);
    }
    // A missing, non-numeric or zero "limit" turns into 0 and is raised to 1, so such a request
    // gets one lot per page.
    const int limit = std::max(1, request.query.queryItemValue(QStringLiteral("limit")).toInt());
    const int page = std::max(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
    // Pages count from 1. With 45 lots kept and a limit of 20, page 3 starts at index 40 and holds
    // the last five; "has_more" is false there because 60 is not below 45, while on page 2 it is
    // true, as 40 is.
    const std::size_t start = std::size_t(page - 1) * std::size_t(limit);
    std::vector<Json> items;
    for (std::size_t i = start; i < kept.size() && i < start + std::size_t(limit); ++i) items.push_back(kept[i]);
    return pageOf(items, start + std::size_t(limit) < kept.size());
  };
}

// The shop's business, which a test may switch while a page is open.
inline const StateProvider<BusinessVertical> inventoryRigVerticalProvider{
    QStringLiteral("inventoryRigVerticalProvider"), [](Ref &) { return BusinessVertical::virarozi; }};

struct RigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  bool signedIn = true;
  const char *role = "owner";
  std::optional<QStringList> permissions{};  // none: rights not known yet
};

class InventoryRig : public test::ScreenRig, public test::TestWorld {
 public:
  // Everything is in place before a screen exists: clock, overrides, container, starting vertical,
  // default routes, then the router. "/api/products" gets no default answer here, so a test routes
  // it before calling open().
  explicit InventoryRig(RigOptions options = {}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC));
    auto client = makeApiClient(QStringLiteral("shop"));
    std::optional<AuthUser> user;
    if (options.signedIn) {
      user.emplace();
      user->id = QStringLiteral("usr_owner");
      user->role = QString::fromLatin1(options.role);
      user->permissions = options.permissions;
    }
    // Signed out, the client, the user and the workspace are all overridden with empty values
    // together, so the page never sees a workspace without a user. The business type watches its
    // provider instead of taking a fixed value, which is what lets a later set() reach an open
    // page.
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, options.signedIn ? client : std::shared_ptr<ApiClient>()),
        overrideWithValue(currentUserProvider, user),
        overrideWith(businessTypeProvider, [](Ref &ref) { return ref.watch(inventoryRigVerticalProvider); }),
    };
    if (options.signedIn) {
      overrides.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), server.origin()})));
    } else {
      overrides.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()));
    }
    makeContainer(std::move(overrides));
    container->set(inventoryRigVerticalProvider, options.vertical);
    server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"),
                 test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", Json::array()}}}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                 test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json::object()}}));
    router = std::make_unique<Router>(*container, rigRoutes(), RouteRedirect{});
  }
  // The window and the router go before the world: both hold its container.
  ~InventoryRig() {
    // The screen keeps the router as a raw pointer, so the window closes while the router is still
    // alive.
    closeWindow();
    router.reset();
  }

  static std::vector<Route> rigRoutes() {
    std::vector<Route> routes;
    for (const char *pattern : {"/home/inventory", "/home/inventory/products/new", "/home/inventory/products/:productId",
                                "/home/inventory/used-stock"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    return routes;
  }

  // The widget is created under the parent that show() passes in, so `screen` is a plain pointer
  // that must not be used once the window is closed.
  InventoryScreen *open(QSize size = {900, 760}, bool bengali = false, Brightness brightness = Brightness::light) {
    screen = show([this](QWidget *parent) { return new InventoryScreen(*container, router.get(), parent); }, size, bengali, brightness);
    return screen;
  }

  QList<test::LoopbackHttpRequest> listRequests() const { return server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/products")); }

  std::unique_ptr<Router> router;
  InventoryScreen *screen = nullptr;
};

}  // namespace tavro::inventory_screen_test
