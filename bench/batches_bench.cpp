// The batches list's offline read.
//
// BM_BatchesOfflineList: the device's own batches of live products, ordered by expiry, the first 200, over
// 300,000 batches of 100,000 products (every fiftieth product archived) in a real database file. The target
// is under 50 ms.
#include <benchmark/benchmark.h>

#include <QDate>

#include "bench/bench_stats.h"
#include "bench/bench_products.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/batches_list.h"

namespace tavro::batches_bench {

bench::BenchStore &batchShop() {
  static bench::BenchStore *shop = bench::seededShop({
      .product = [](int n) -> bench::SeedColumns {
        return {{"sku", bench::seededProductId(n)}, {"name", QStringLiteral("Brand %1").arg(n)}, {"generic_name", "Paracetamol"},
                {"mrp_minor", 100}, {"selling_price_minor", 90}, {"status", n % 50 == 0 ? "archived" : "active"}};
      },
      .batchesPerProduct = 3,
      .batch = [](int n, int k) -> bench::SeedColumns {
        // Expiries spread over about six years, in no order relative to the ids.
        const QDate expiry = QDate(2025, 1, 1).addDays((n * 7919 + k * 104729) % 2200);
        return {{"expiry_date", expiry.toString(Qt::ISODate)}, {"stock_qty", qint64(k + 1)}};
      },
  });
  return *shop;
}

void BM_BatchesOfflineList(benchmark::State &state) {
  SqliteDatabase &db = batchShop().connection();
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    BatchesSnapshot snapshot = cachedBatchesSnapshot(db);
    benchmark::DoNotOptimize(snapshot);
  }
  bench::reportTarget(state, "first 200 batches by expiry over 300,000", samples, 50);
}
BENCHMARK(BM_BatchesOfflineList)->Unit(benchmark::kMillisecond);

}  // namespace tavro::batches_bench
