// Rapid receive's scan.
//
// BM_RapidReceiveScan: one scanned code becomes a line, its product found among 100,000 products in a real
// database file (every tenth a catalogue reference row). The target is under 5 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"

namespace tavro::rapid_receive_bench {

struct ScanShop {
  QTemporaryDir folder;
  std::shared_ptr<AppDatabase> database;
};

ScanShop &scanShop() {
  static ScanShop *shop = [] {
    auto *made = new ScanShop;
    made->database = AppDatabase::openNow(made->folder.filePath(QStringLiteral("pos.sqlite3")));
    SqliteDatabase &db = made->database->connection();
    dropProductsFtsTriggers(db);
    db.transaction([&] {
      SqliteStatement product = db.prepare(QStringLiteral(
          "INSERT INTO products (id, sku, barcode, name, mrp_minor, selling_price_minor, is_catalog_ref, updated_at)"
          " VALUES (?, ?, ?, ?, 100, 90, ?, '2025-01-01T00:00:00.000Z')"));
      for (int n = 0; n < 100000; ++n) {
        const QString id = QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0'));
        product.execute(id, QStringLiteral("SKU-%1").arg(n), QStringLiteral("890%1").arg(n, 10, 10, QLatin1Char('0')),
                        QStringLiteral("Brand %1").arg(n), qint64(n % 10 == 0 ? 1 : 0));
      }
    });
    recreateProductsFtsTriggersAndRebuild(db);
    return made;
  }();
  return *shop;
}

void BM_RapidReceiveScan(benchmark::State &state) {
  ProviderContainer container({
      overrideWithValue(appDatabaseProvider, scanShop().database),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop")}; }),
  });
  ProviderSubscription keep = container.listen(rapidReceiveControllerProvider, [](const auto &...) {});
  RapidReceiveController &controller = container.notifier(rapidReceiveControllerProvider);
  int n = 0;
  for (auto _ : state) {
    std::optional<RapidReceiveLine> line = controller.onScan(QStringLiteral("890%1").arg((n++ * 7919) % 100000, 10, 10, QLatin1Char('0')));
    benchmark::DoNotOptimize(line);
    if (controller.state().size() >= 200) controller.clear();
  }
}
BENCHMARK(BM_RapidReceiveScan)->Unit(benchmark::kMillisecond);

}  // namespace tavro::rapid_receive_bench
