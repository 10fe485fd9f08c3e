// Rapid receive's scan.
//
// BM_RapidReceiveScan: one scanned code becomes a line, its product found among 100,000 products in a real
// database file (every tenth a catalogue reference row). The target is under 5 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_stats.h"
#include "bench/bench_products.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"

namespace tavro::rapid_receive_bench {

// Times a scan from the code to a receive line, with the real controller running over one seeded
// database. The shop is seeded on first use and kept, while each benchmark run makes its own
// container, so received lines do not carry over between runs. Scans walk through the seeded
// barcodes in a scattered order.
bench::BenchStore &scanShop() {
  static bench::BenchStore *shop = bench::seededShop({
      .product = [](int n) -> bench::SeedColumns {
        // The number is padded to ten digits, so product 42 has the barcode 8900000000042. The
        // scan below must build its codes in the same way to find a product.
        return {{"sku", QStringLiteral("SKU-%1").arg(n)}, {"barcode", QStringLiteral("890%1").arg(n, 10, 10, QLatin1Char('0'))},
                {"name", QStringLiteral("Brand %1").arg(n)}, {"mrp_minor", 100}, {"selling_price_minor", 90},
                {"is_catalog_ref", qint64(n % 10 == 0 ? 1 : 0)}};
      },
  });
  return *shop;
}

void BM_RapidReceiveScan(benchmark::State &state) {
  ProviderContainer container({
      overrideWithValue(appDatabaseProvider, scanShop().database()),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop")}; }),
  });
  ProviderSubscription keep = container.listen(rapidReceiveControllerProvider, [](const auto &...) {});
  RapidReceiveController &controller = container.notifier(rapidReceiveControllerProvider);
  int n = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // 7919 shares no factor with 100,000, so no code comes back before all 100,000 have been used:
    // 0, 7919, 15838 and so on, with the 13th step wrapping to 2947.
    std::optional<RapidReceiveLine> line = controller.onScan(QStringLiteral("890%1").arg((n++ * 7919) % 100000, 10, 10, QLatin1Char('0')));
    timed.stop();
    benchmark::DoNotOptimize(line);
    // Emptied after the timer has stopped, so the list stays short and its growth does not colour
    // the samples.
    if (controller.state().size() >= 200) controller.clear();
  }
  bench::reportTarget(state, "rapid receive scan to a line over 100,000 products", samples, 5);
}
BENCHMARK(BM_RapidReceiveScan)->Unit(benchmark::kMillisecond);

}  // namespace tavro::rapid_receive_bench
