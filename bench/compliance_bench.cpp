// The compliance desk's budgets, measured on the real views offscreen. BM_NcdTabTwoHundredEntriesLaidOut
// hands the NCD tab a loaded quarter of 200 entries (the register's page) and times it until the rows stand
// laid out and painted; the target is under 50 ms. BM_NcdRegisterPdfTwoHundredBengali builds the printed
// register of the same 200 entries with its Bengali labels; the target is under 300 ms. Both report p95_ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab_p.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <qcoro/qcorotask.h>

namespace tavro::compliance_bench {

// Two benchmarks draw on one generated list of 200 entries: one pushes it into a live tab inside a
// shown window, the other turns it into labels and rows and waits for the PDF task. Both prepare
// their data before the loop, take one millisecond sample per iteration and pass the samples to
// bench::reportTarget with their limit. The application pointer is initialised at namespace scope
// because Qt needs a QApplication before the first widget.
[[maybe_unused]] QApplication *const kComplianceBenchApplication = ::tavro::bench::benchApplication();

QList<NcdRegisterEntry> twoHundredEntries() {
  QList<NcdRegisterEntry> entries;
  const NcdClassValue classes[] = {NcdClassValue::a, NcdClassValue::b, NcdClassValue::c};
  for (int i = 0; i < 200; ++i) {
    NcdRegisterEntry entry;
    entry.id = QStringLiteral("ncd_%1").arg(i);
    // The classes go round by index, so entries 0, 1, 2 and 3 get a, b, c and a; 200 entries make
    // 67 of a, 67 of b and 66 of c.
    entry.ncdClass = classes[i % 3];
    entry.qty = 5 + i % 20;
    entry.dispensedAt = 1'780'000'000'000LL + i * 3'600'000LL;
    entry.drug = i % 2 ? QStringLiteral("রিভোট্রিল ০.৫ • ক্লোনাজেপাম") : QStringLiteral("Tramadol 50 • Tramadol");
    entry.customerName = QStringLiteral("মোছাম্মৎ ফারহানা আক্তার %1").arg(i);
    entry.prescriberName = QStringLiteral("Dr. Shahana Parvin");
    entry.prescriberRegNo = QStringLiteral("A-%1").arg(38'000 + i);
    entry.pharmacistOnDuty = QStringLiteral("Sabina Yasmin");
    entries.append(entry);
  }
  return entries;
}

void BM_NcdTabTwoHundredEntriesLaidOut(benchmark::State &state) {
  registerBundledFonts();
  // The client pointer is empty, so the entries reach the tab through showValue and not over the
  // network.
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *tab = new NcdRegisterTab(container, [] {}, &window);
  window.setCentralWidget(tab);
  window.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const AsyncValue<NcdRegisterSnapshot> loaded = AsyncValue<NcdRegisterSnapshot>::data(NcdRegisterSnapshot{twoHundredEntries(), false});
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    tab->showValue(loaded);
    // A null receiver with one event type delivers the pending layout requests of all objects and
    // leaves the rest of the queue alone, so the rows have their geometry before grab() paints
    // them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // processEvents() alone does not carry out deleteLater(), so deferred deletes are sent by
    // hand. This comes after the sample is taken and while the library's clock is paused, so
    // clearing up counts in neither figure.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "NCD tab of 200 entries laid out", samples, 50);
}
BENCHMARK(BM_NcdTabTwoHundredEntriesLaidOut)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NcdRegisterPdfTwoHundredBengali(benchmark::State &state) {
  registerBundledFonts();
  NcdRegisterFilter filter;
  filter.year = 2026;
  filter.quarter = NcdQuarter::q2;
  const NcdRegisterPdfLabels labels = ncdPdfLabels(true, filter, 1'780'000'000'000LL);
  const QList<NcdRegisterPdfRow> rows = ncdPdfRows(twoHundredEntries(), true);
  std::vector<double> samples;
  qsizetype bytes = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The builder returns a task; waitFor runs an event loop until it finishes, so the sample
    // covers the whole build. Labels and rows were made before the loop and are not timed.
    const QByteArray pdf = QCoro::waitFor(buildNcdRegisterPdf(labels, rows));
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    bytes = pdf.size();
  }
  bench::reportTarget(state, "NCD register of 200 entries printed in Bengali", samples, 300);
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_NcdRegisterPdfTwoHundredBengali)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::compliance_bench
