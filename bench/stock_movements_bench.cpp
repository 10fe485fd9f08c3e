// The stock movement ledger's budget, measured on the real rows view offscreen:
//   BM_LedgerAppendPage   with 5,000 movements loaded, a further page of 50 (ten of them repeats) checked
//                         against the ids present, appended, and the rows near the viewport laid out
//                         (budget 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>

#include "bench/bench_stats.h"
#include "bench/bench_application.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_movement_rows_p.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::stock_movements_bench {

// The call runs while the namespace's globals are initialised, ahead of the benchmark body that
// builds widgets; nothing here reads the pointer, hence maybe_unused.
[[maybe_unused]] QApplication *const kLedgerBenchApplication = ::tavro::bench::benchApplication();

// Everything derives from n, so equal numbers give equal ids; that is how two ranges of n can be
// made to overlap.
StockMovement benchMovement(int n) {
  StockMovement m;
  m.id = QStringLiteral("mov_%1").arg(n);
  m.productId = QStringLiteral("prd_%1").arg(n % 700);
  m.brandName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা %1").arg(n % 700);
  m.batchNo = QStringLiteral("BX-2026-%1").arg(n % 90);
  m.branchId = QStringLiteral("brn_main");
  m.kind = n % 3 == 0 ? QStringLiteral("in") : QStringLiteral("out");
  m.qtyDelta = n % 3 == 0 ? 12 : -3;
  // A higher n is 60 lower in time, so ascending n runs from newest to oldest and a later page
  // continues the order.
  m.createdAt = 1'796'000'000 - n * 60;
  if (n % 4 == 0) {
    m.reasonCode = QStringLiteral("grn");
    m.reasonRef = QStringLiteral("grn_%1").arg(n);
    m.reasonRefKind = QStringLiteral("grn");
  }
  return m;
}

void BM_LedgerAppendPage(benchmark::State &state) {
  registerBundledFonts();
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1000, 760);
  auto *scroll = new QScrollArea(&window);
  scroll->setWidgetResizable(true);
  MovementLedger ledger;
  auto *rows = new MovementRowsView(scroll->viewport(), {}, {}, scroll);
  scroll->setWidget(rows);
  window.setCentralWidget(scroll);
  window.show();
  QList<StockMovement> loaded;
  for (int i = 0; i < 5000; ++i) loaded.append(benchMovement(i));
  QList<StockMovement> page;
  // Numbers 4990 to 4999 repeat ids already loaded; 5000 to 5039 are the 40 new ones.
  for (int i = 4990; i < 5040; ++i) page.append(benchMovement(i));
  const QHash<QString, QString> names{{QStringLiteral("brn_main"), QStringLiteral("ধানমন্ডি শাখা")}};
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    // Starts each run from the same 5,000 again; otherwise, from the second run on, the whole page
    // would be repeats.
    ledger.replace(loaded);
    // The view gets the address of the ledger's list, so extendRows below needs no list passed.
    rows->setRows(&ledger.items(), names, true);
    rows->setFooter(true, true);
    // Handles the events this setup posted while the clock is paused, keeping them out of the
    // sample.
    QCoreApplication::processEvents();
    state.ResumeTiming();
    bench::SampleTimer timed(samples);
    ledger.append(page);
    rows->extendRows();
    rows->setFooter(true, false);
    QCoreApplication::processEvents();
  }
  bench::reportTarget(state, "stock ledger page of 50 appended to 5,000", samples, 16);
  // Reads 5,040 when the ten repeats were dropped, 5,050 had they been added.
  state.counters["rows"] = double(ledger.items().size());
}
BENCHMARK(BM_LedgerAppendPage)->Unit(benchmark::kMillisecond);

}  // namespace tavro::stock_movements_bench
