// The buyback form's picker of existing models: one keystroke of its search over 100,000 products in a real
// database file (every fourth serialized), the local full-text search of at most 30 and the serialized ones
// kept, for a set of typed prefixes; the counter's own search over the same catalogue beside it. The target
// is one frame (16 ms) at the 95th percentile, as for the counter.
#include <benchmark/benchmark.h>

#include "bench/bench_stats.h"
#include "bench/bench_products.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/state/serialized_intake.h"

namespace tavro::trade_in_bench {

bench::BenchStore &gadgetShop() {
  static const char *const kWords[] = {"Galaxy", "iPhone", "Redmi", "Pixel", "IdeaPad", "MacBook", "Charger", "Cover"};
  static bench::BenchStore *shop = bench::seededShop({
      .product = [](int n) -> bench::SeedColumns {
        return {{"sku", bench::seededProductId(n)}, {"name", QStringLiteral("%1 %2").arg(QLatin1String(kWords[n % 8])).arg(n)},
                {"mrp_minor", 100}, {"selling_price_minor", 90},
                {"inventory_mode", n % 4 == 0 ? QStringLiteral("serialized") : QStringLiteral("pooled")}};
      },
  });
  return *shop;
}

const QString kPrefixes[] = {QStringLiteral("g"), QStringLiteral("ga"), QStringLiteral("gal"), QStringLiteral("galaxy"),
                             QStringLiteral("galaxy 12"), QStringLiteral("ip"), QStringLiteral("iphone 4"), QStringLiteral("mac")};

void BM_TradeInModelPickerKeystroke(benchmark::State &state) {
  ProductRepository repository(gadgetShop().database(), StockBranchScope::unscoped());
  // The first search of a freshly built catalogue reads it from disk; the counter's figure below is taken warm.
  benchmark::DoNotOptimize(serializedModelMatches(repository, kPrefixes[0]));
  std::size_t next = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    QList<Product> found = serializedModelMatches(repository, kPrefixes[next++ % std::size(kPrefixes)]);
    benchmark::DoNotOptimize(found);
  }
  bench::reportTarget(state, "buyback model picker keystroke over 100,000 products", samples, 16);
}
BENCHMARK(BM_TradeInModelPickerKeystroke)->Unit(benchmark::kMillisecond);

void BM_TradeInCounterSearchSameCatalogue(benchmark::State &state) {
  ProductRepository repository(gadgetShop().database(), StockBranchScope::unscoped());
  std::size_t next = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    QList<Product> found = repository.search(kPrefixes[next++ % std::size(kPrefixes)], 30);
    benchmark::DoNotOptimize(found);
  }
  bench::reportTarget(state, "counter search of the buyback prefixes over the same catalogue", samples, 16);
}
BENCHMARK(BM_TradeInCounterSearchSameCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace tavro::trade_in_bench
