// A till over the test world (a real database file in a temporary folder, its own store, fake clock and
// timers): an active workspace the test can switch, no server (no promotions, no signed-in user, the shop's
// settings as given).
#pragma once

#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_world.h"

namespace tavro::test {

inline const StateProvider<std::optional<Workspace>> tillTestWorkspace{
    QStringLiteral("tillTestWorkspace"), [](Ref &) -> std::optional<Workspace> {
      Workspace workspace;
      workspace.slug = QStringLiteral("shop-a");
      return workspace;
    }};
inline const StateProvider<std::optional<AuthUser>> tillTestUser{
    QStringLiteral("tillTestUser"), [](Ref &) -> std::optional<AuthUser> { return std::nullopt; }};
inline const StateProvider<QList<PromotionRule>> tillTestPromotions{QStringLiteral("tillTestPromotions"),
                                                                    [](Ref &) { return QList<PromotionRule>{}; }};

// The active workspace and the user stay states of the rig's own that a test sets in one step: many tests
// switch them mid-way, and without a server the program's sign-in has nothing to talk to.
struct TillFixture : TestWorld {
  explicit TillFixture(std::vector<Override> extra = {}) {
    std::vector<Override> overrides{
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(tillTestWorkspace); }),
        overrideWith(currentUserProvider, [](Ref &ref) { return ref.watch(tillTestUser); }),
        overrideWith(activePromotionsProvider,
                     [](Ref ref) -> QCoro::Task<QList<PromotionRule>> { co_return ref.watch(tillTestPromotions); }),
    };
    SiteConfig config = fallbackSiteConfig();
    config.cashierMaxDiscountBps = capBps;
    overrides.push_back(overrideWithValue(siteConfigProvider, config));
    for (Override &o : extra) overrides.push_back(std::move(o));
    makeContainer(std::move(overrides));
  }

  SqliteDatabase &db() { return database->connection(); }

  void addProductRow(const QString &id, const QString &name, qint64 packSize, qint64 sellingMinor = 1000) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size,"
                                " stock_tracked, updated_at) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                 id, QStringLiteral("SKU-") + id, name, sellingMinor, sellingMinor, packSize,
                 QStringLiteral("2025-01-01T00:00:00.000Z"));
  }
  void addBatchRow(const QString &id, const QString &productId, qint64 stock) {
    db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
                                " VALUES (?, ?, ?, '2027-01-31', ?, '2025-01-01T00:00:00.000Z')"),
                 id, productId, QStringLiteral("NO-") + id, stock);
  }

  static constexpr qint64 capBps = 1000;
};

}  // namespace tavro::test
