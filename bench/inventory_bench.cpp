// The inventory list's and the catalogue download's speed.
//
// BM_InventoryOfflineFirstPage: the offline first page (the shop's own products by name, 50 at most, stock
// summed over every batch) over 100,000 products and 300,000 batches in a real database file; argument 0
// without search text, 1 with a two-letter prefix, 2 with a whole word. The target is under 50 ms.
//
// BM_CatalogDumpPage500: one dump page of 500 products written as catalogue reference rows, ten chunks of 50
// in a transaction each, with the full-text triggers dropped as the download does. The target is under 50 ms.
//
// BM_InventoryLoadMoreOnto10k: a further page of 50 appended without repeats onto 10,000 listed products.
// The target is under 16 ms.
#include <benchmark/benchmark.h>


#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

namespace tavro::inventory_bench {

// 100,000 own products (every tenth a catalogue reference row) with three batches each.
bench::BenchStore &bigShop() {
  static const char *const kWords[] = {"Napa", "Seclo", "Fexo", "Ace", "Monas", "Losec", "Maxpro", "Zimax"};
  static bench::BenchStore *shop = bench::seededShop({
      .product = [](int n) -> bench::SeedColumns {
        return {{"sku", bench::seededProductId(n)}, {"name", QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(n)},
                {"generic_name", QStringLiteral("Generic %1").arg(n % 500)}, {"manufacturer", QStringLiteral("Maker %1").arg(n % 40)},
                {"mrp_minor", 100}, {"selling_price_minor", 90}, {"is_catalog_ref", qint64(n % 10 == 0 ? 1 : 0)}};
      },
      .batchesPerProduct = 3,
      .batch = [](int, int k) -> bench::SeedColumns {
        return {{"expiry_date", "2030-01-01"}, {"stock_qty", qint64(k + 1)}, {"cost_minor", 10}};
      },
  });
  return *shop;
}

void BM_InventoryOfflineFirstPage(benchmark::State &state) {
  SqliteDatabase &db = bigShop().connection();
  static const std::optional<QString> kSearches[] = {std::nullopt, QStringLiteral("na"), QStringLiteral("seclo")};
  const std::optional<QString> search = kSearches[state.range(0)];
  static const char *const kNames[] = {"no search", "a two-letter prefix", "a whole word"};
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    InventorySnapshot page = cachedInventoryPage(db, search);
    benchmark::DoNotOptimize(page);
  }
  bench::reportTarget(state, std::string("inventory offline first page over 100,000 products, ") + kNames[state.range(0)],
                      samples, 50);
}
BENCHMARK(BM_InventoryOfflineFirstPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_CatalogDumpPage500(benchmark::State &state) {
  bench::BenchStore store;
  const std::shared_ptr<AppDatabase> database = store.database();
  SqliteDatabase &db = database->connection();
  dropProductsFtsTriggers(db);
  QList<CatalogProduct> page;
  for (int n = 0; n < 500; ++n) {
    CatalogProduct product;
    product.id = QStringLiteral("cat_%1").arg(n);
    product.brandName = QStringLiteral("Brand %1").arg(n);
    product.manufacturerId = QStringLiteral("mfr_%1").arg(n % 30);
    product.baseUom = QStringLiteral("tablet");
    product.updatedAt = QDateTime::currentDateTimeUtc();
    product.genericName = QStringLiteral("Generic %1").arg(n % 90);
    product.mrpMinor = 100 + n;
    product.defaultImageR2Key = QStringLiteral("img/%1.webp").arg(n);
    page.append(product);
  }
  const QHash<QString, QString> makers = {{QStringLiteral("mfr_1"), QStringLiteral("Meghna")}};
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    for (qsizetype start = 0; start < page.size(); start += 50) {
      writeCatalogReferenceRows(db, page, start, start + 50, makers, QStringLiteral("https://catalog.example"));
    }
  }
  bench::reportTarget(state, "catalogue dump page of 500 stored", samples, 50);
  recreateProductsFtsTriggersAndRebuild(db);
}
BENCHMARK(BM_CatalogDumpPage500)->Unit(benchmark::kMillisecond);

void BM_InventoryLoadMoreOnto10k(benchmark::State &state) {
  const auto product = [](int n) {
    inventory::Product p;
    p.id = QStringLiteral("prd_%1").arg(n);
    p.name = QStringLiteral("Product %1").arg(n);
    p.manufacturer = QStringLiteral("Maker %1").arg(n % 40);
    return p;
  };
  QList<inventory::Product> listed;
  for (int n = 0; n < 10000; ++n) listed.append(product(n));
  QList<inventory::Product> page;
  for (int n = 9990; n < 10040; ++n) page.append(product(n));
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    QList<inventory::Product> next = appendInventoryPage(listed, page);
    benchmark::DoNotOptimize(next);
  }
  bench::reportTarget(state, "inventory page of 50 appended to 10,000", samples, 16);
}
BENCHMARK(BM_InventoryLoadMoreOnto10k)->Unit(benchmark::kMillisecond);

}  // namespace tavro::inventory_bench
