// The Z report's budget: BM_ZReportCardLaidOut builds the card for a report of 200 cashier rows and 2,000
// product rows and times it until it stands laid out and painted; BM_ZReportCsv writes the CSV of the same
// report. Both reported as p95_ms; the target is under 20 ms each.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/reports/z_report_card_p.h"
#include "tavrolinde_mobile/src/state/z_report_csv.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::z_report_card_bench {

// Measures drawing and exporting one large Z report, both fed by bigReport and both timed by
// timeP95, which owns the sampling loop and the shared target. The input is built before the loop,
// so only the work in the body counts. The application is created here during static
// initialisation, before main runs, because the card bench makes widgets and Qt requires it first.
[[maybe_unused]] QApplication *const kZReportCardBenchApplication = ::tavro::bench::benchApplication();

ZReportSummary bigReport() {
  ZReportSummary report;
  report.date = QStringLiteral("2026-01-05");
  report.branchId = QStringLiteral("brn_dhanmondi");
  report.salesCount = 9000;
  report.salesTotalMinor = 987654321;
  // The counts agree across the breakdowns: 5 providers x 1,800 and 200 cashiers x 45 both give
  // the 9,000 sales above. Keep that when changing the sizes.
  for (const char *provider : {"cash", "bkash", "nagad", "card", "on_account"}) {
    report.paymentBreakdown.append({QString::fromLatin1(provider), 1800, 197530864});
  }
  for (int i = 0; i < 200; ++i) {
    // Even rows have no cashier name, so 100 of the 200 rows take the path for a missing one.
    report.cashierBreakdown.append({QStringLiteral("usr_%1").arg(i), i % 2 ? std::optional<QString>(QStringLiteral("ক্যাশিয়ার রহিম %1").arg(i)) : std::nullopt,
                                    45, 4938271 + i});
  }
  for (int i = 0; i < 2000; ++i) {
    // Every third product, starting with the first, lacks its optional text: 667 of the 2,000.
    report.topProducts.append({QStringLiteral("SKU-%1").arg(i), QStringLiteral("Napa Extra 500 mg, strip %1").arg(i),
                               i % 3 ? std::optional<QString>(QStringLiteral("Strip of 10")) : std::nullopt, 40 + i, 123456 + i});
  }
  report.shiftReconciliation.shiftCount = 3;
  return report;
}

// The body is a template parameter, so it is called directly without a std::function in between.
// Everything it does is timed, including the destruction of its temporaries.
template <class Body>
void timeP95(benchmark::State &state, const char *what, Body body) {
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    body();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, what, samples, 20);
}

void BM_ZReportCardLaidOut(benchmark::State &state) {
  // Fonts are registered before the window is themed and shown, so the text is measured with them
  // from the first sample. The CSV bench draws nothing and needs neither.
  registerBundledFonts();
  const ZReportSummary report = bigReport();
  const ZReportCashAdjustment adjustment{197500000, QStringLiteral("Two notes torn")};
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 1200);
  window.show();
  timeP95(state, "Z report card laid out", [&] {
    // The window is the card's parent and takes it as its central widget, so the body must not
    // delete it.
    auto *card = new ZReportCard(report, adjustment, QStringLiteral("Shapla Pharmacy"), QStringLiteral("Rahim"), false, &window);
    window.setCentralWidget(card);
    // Forces the posted layout to run inside the sample; the grab then paints the window, so the
    // time ends with a drawn card.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
  });
}
BENCHMARK(BM_ZReportCardLaidOut)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ZReportCsv(benchmark::State &state) {
  const ZReportSummary report = bigReport();
  const ZReportCashAdjustment adjustment{197500000, QStringLiteral("Two notes torn")};
  timeP95(state, "Z report CSV", [&] {
    // The returned CSV is not used otherwise, so DoNotOptimize stops the compiler from dropping
    // the work.
    benchmark::DoNotOptimize(buildZReportCsv(report, adjustment, QStringLiteral("Shapla Pharmacy"), QStringLiteral("Rahim"), false));
  });
}
BENCHMARK(BM_ZReportCsv)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::z_report_card_bench
