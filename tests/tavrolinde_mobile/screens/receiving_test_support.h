// The product page and the receiving screens over the test world: the program's database in a temporary
// folder (products, batches, receipts, outbox), a loopback server for what they ask online (lot flags,
// specifications, promotions), the fake clock and timers, and a themed window offscreen, for a signed-in owner
// of workspace "shop". The router knows the pages the screens move between without building them.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/screen_rig.h"
#include "tests/support/test_world.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace tavro::receiving_test {

using Json = nlohmann::ordered_json;

inline const QString kRigUser = QStringLiteral("usr_mgr");

struct RigOptions {
  BusinessVertical vertical = BusinessVertical::virarozi;
  QString role = QStringLiteral("owner");
  std::optional<QStringList> permissions{};
  // The user already has a manager PIN.
  bool hasPin = true;
  std::vector<Override> extra{};
};

class ReceivingRig : public test::ScreenRig, public test::TestWorld {
 public:
  explicit ReceivingRig(RigOptions options = {}) : ScreenRig(60, {1000, 800}) {
    registerBundledFonts();
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    client = makeApiClient(QStringLiteral("shop"));
    AuthUser user;
    user.id = kRigUser;
    user.role = options.role;
    user.permissions = options.permissions;
    user.hasPin = options.hasPin;
    // Signed in by the values a sign-in leaves rather than by saving the workspace: some tests put in a store
    // that refuses every write, to see the screens carry on without it.
    std::vector<Override> overrides{
        overrideWithValue(apiClientProvider, client),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(user)),
        overrideWithValue(businessTypeProvider, options.vertical),
        overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(Workspace{QStringLiteral("shop"), server.origin()})),
    };
    for (Override &item : options.extra) overrides.push_back(std::move(item));
    makeContainer(std::move(overrides));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"),
                 test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"promotions", Json::array()}}}}));
    std::vector<Route> routes;
    for (const char *pattern : {"/home/inventory", "/home/inventory/receive", "/home/inventory/receive/new",
                                "/home/inventory/receive/:localId", "/home/inventory/products/:productId",
                                "/home/purchasing/invoice-scans/new", "/home/inventory/products/:productId/edit",
                                "/home/inventory/serialized-intake", "/home/inventory/variant-bulk-stock/:groupId",
                                "/home/purchasing", "/home/purchasing/receipts/new"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    router = std::make_unique<Router>(*container, routes, RouteRedirect{});
  }
  // The window and the router go before the world: both hold its container.
  ~ReceivingRig() {
    closeWindow();
    router.reset();
  }

  SqliteDatabase &db() { return database->connection(); }

  // A product row with the columns given on top of a tablet strip at MRP 100.00 and price 90.00.
  void addProduct(const QString &id, const QString &name, const std::vector<std::pair<QString, QVariant>> &columns = {}) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at)"
                                " VALUES (?, ?, ?, 10000, 9000, 1, '2026-01-01T00:00:00.000Z')"),
                 id, QStringLiteral("SKU-") + id, name);
    for (const auto &[column, value] : columns) {
      const QString sql = QStringLiteral("UPDATE products SET %1 = ? WHERE id = ?").arg(column);
      if (value.isNull()) {
        db().execute(QStringLiteral("UPDATE products SET %1 = NULL WHERE id = ?").arg(column), id);
      } else if (value.typeId() == QMetaType::QString) {
        db().execute(sql, value.toString(), id);
      } else {
        db().execute(sql, value.toLongLong(), id);
      }
    }
  }
  void addBatch(const QString &id, const QString &productId, qint64 stock, qint64 costMinor = 0,
                const QString &expiry = QStringLiteral("2027-06-30"), const std::vector<std::pair<QString, qint64>> &flags = {}) {
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, updated_at)"
                                " VALUES (?, ?, ?, ?, ?, ?, '2026-01-01T00:00:00.000Z')"),
                 id, productId, QStringLiteral("B-") + id, expiry, stock, costMinor);
    for (const auto &[column, value] : flags) {
      db().execute(QStringLiteral("UPDATE batches SET %1 = ? WHERE id = ?").arg(column), value, id);
    }
  }
  qint64 count(const QString &sql) { return db().queryOne(sql)->at(0).asInt(); }
  QList<Json> outbox(const QString &kind) {
    QList<Json> rows;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = ? ORDER BY id"), kind)) {
      rows.append(Json::parse(row.at(0).asText().toStdString()));
    }
    return rows;
  }
  void bindBranch(const QString &branchId, LicenseGrade grade = LicenseGrade::a) {
    BranchContext branch;
    branch.branchId = branchId;
    branch.licenseGrade = grade;
    container->set(branchContextProvider, std::optional<BranchContext>(branch));
  }

  QString textOf(const QString &name) const {
    auto *label = visible<QLabel>(name);
    return label ? label->text() : QString();
  }
  QString location() const { return router->location(); }

  std::shared_ptr<ApiClient> client;
  std::unique_ptr<Router> router;
};

}  // namespace tavro::receiving_test
