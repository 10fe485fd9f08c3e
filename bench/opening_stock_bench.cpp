// Opening stock's staging.
//
// BM_OpeningStockAddRow: one row added to 2,000 staged rows, the whole draft written again to a real database
// file as every change does. The target is under 16 ms.
#include <benchmark/benchmark.h>


#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"

namespace tavro::opening_stock_bench {

void BM_OpeningStockAddRow(benchmark::State &state) {
  bench::BenchStore store;
  const std::shared_ptr<AppDatabase> database = store.database();
  ProviderContainer container({
      overrideWithValue(appDatabaseProvider, database),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop")}; }),
  });
  // The subscription is held until the function returns, and the controller reference taken from
  // the container below is used for just as long.
  ProviderSubscription keep = container.listen(openingStockControllerProvider, [](const auto &...) {});
  OpeningStockController &controller = container.notifier(openingStockControllerProvider);
  OpeningStockController::NewRow row;
  row.name = QStringLiteral("Napa Extend 665 mg");
  row.qty = 24;
  row.mrpPaisa = 250;
  row.generic = QStringLiteral("Paracetamol");
  row.manufacturer = QStringLiteral("Meghna Pharmaceuticals");
  row.batchNo = QStringLiteral("NX-2025-A11");
  row.expiresAt = 1'790'000'000;
  // The 2,000 rows are staged before the loop, so no sample holds their cost. They all come from
  // the same `row`, which later serves the timed call too.
  for (int n = 0; n < 2000; ++n) controller.addRow(row);
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    // The first run finds exactly 2,000 rows and removes nothing. Later runs take away the last
    // row, untimed, so that the draft doesn't grow from one sample to the next.
    if (controller.state().rows.size() > 2000) {
      controller.removeRow(controller.state().rows.last().clientRowId);
    }
    state.ResumeTiming();
    bench::SampleTimer timed(samples);
    OpeningStockRow added = controller.addRow(row);
    benchmark::DoNotOptimize(added);
  }
  bench::reportTarget(state, "opening stock row added to 2,000 and the draft written", samples, 16);
  // The database is closed while the container and the store still exist; the store, declared
  // first, is destroyed last.
  database->close();
}
BENCHMARK(BM_OpeningStockAddRow)->Unit(benchmark::kMillisecond);

}  // namespace tavro::opening_stock_bench
