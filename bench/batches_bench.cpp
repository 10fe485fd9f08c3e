// The batches list's offline read.
//
// BM_BatchesOfflineList: the device's own batches of live products, ordered by expiry, the first 200, over
// 300,000 batches of 100,000 products (every fiftieth product archived) in a real database file. The target
// is under 50 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/batches_list.h"

namespace tavro::batches_bench {

struct BatchShop {
  QTemporaryDir folder;
  std::shared_ptr<AppDatabase> database;
};

BatchShop &batchShop() {
  static BatchShop *shop = [] {
    auto *made = new BatchShop;
    made->database = AppDatabase::openNow(made->folder.filePath(QStringLiteral("pos.sqlite3")));
    SqliteDatabase &db = made->database->connection();
    dropProductsFtsTriggers(db);
    db.transaction([&] {
      SqliteStatement product = db.prepare(QStringLiteral(
          "INSERT INTO products (id, sku, name, generic_name, mrp_minor, selling_price_minor, status, updated_at)"
          " VALUES (?, ?, ?, 'Paracetamol', 100, 90, ?, '2025-01-01T00:00:00.000Z')"));
      SqliteStatement batch = db.prepare(QStringLiteral(
          "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at)"
          " VALUES (?, ?, ?, ?, ?, '2025-01-01T00:00:00.000Z')"));
      const QDate first(2025, 1, 1);
      for (int n = 0; n < 100000; ++n) {
        const QString id = QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0'));
        product.execute(id, id, QStringLiteral("Brand %1").arg(n),
                        QString::fromLatin1(n % 50 == 0 ? "archived" : "active"));
        for (int k = 0; k < 3; ++k) {
          // Expiries spread over about six years, in no order relative to the ids.
          const QDate expiry = first.addDays((n * 7919 + k * 104729) % 2200);
          batch.execute(id + QStringLiteral("_b%1").arg(k), id, QStringLiteral("B%1").arg(k),
                        expiry.toString(Qt::ISODate), qint64(k + 1));
        }
      }
    });
    recreateProductsFtsTriggersAndRebuild(db);
    return made;
  }();
  return *shop;
}

void BM_BatchesOfflineList(benchmark::State &state) {
  SqliteDatabase &db = batchShop().database->connection();
  for (auto _ : state) {
    BatchesSnapshot snapshot = cachedBatchesSnapshot(db);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_BatchesOfflineList)->Unit(benchmark::kMillisecond);

}  // namespace tavro::batches_bench
