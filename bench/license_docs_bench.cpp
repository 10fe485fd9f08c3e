// The licence vault's budget, measured on the real screen offscreen: BM_LicenseDocsListLaidOut times the
// list of 100 documents (the one page the server is asked for) with the renewal band, from the screen's
// construction until it stands laid out and painted. The list and the feed are given as the state's values,
// so that no server's time is counted. Reported as p95_ms; the target is under 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/compliance/license_docs_screen_p.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::license_docs_bench {

// Initialised for its effect alone: the application must exist before a widget is made, and
// nothing reads the pointer, hence maybe_unused.
[[maybe_unused]] QApplication *const kLicenseDocsBenchApplication = ::tavro::bench::benchApplication();

LicenseDocsSnapshot hundredDocuments() {
  const LicenseDocType types[] = {LicenseDocType::drugLicense, LicenseDocType::tradeLicense, LicenseDocType::ncdPermit,
                                  LicenseDocType::tin, LicenseDocType::bin};
  LicenseDocsSnapshot snapshot;
  // The remainders mix the cases the rows have to draw: document 21 has branch brn_1, the second
  // type, no title, no expiry and no file.
  for (int i = 0; i < 100; ++i) {
    LicenseDoc doc;
    doc.id = QStringLiteral("lic_%1").arg(i);
    doc.branchId = QStringLiteral("brn_%1").arg(i % 4);
    doc.docType = types[i % 5];
    // Multiples of 7 keep the default title, 15 of the 100; the others alternate Bengali and Latin
    // text, so both scripts are shaped and painted.
    if (i % 7 != 0) {
      doc.title = i % 2 ? QStringLiteral("ধানমন্ডি শাখার ড্রাগ লাইসেন্স %1").arg(i) : QStringLiteral("Trade license 2025–26, zone %1").arg(i);
    }
    doc.docNumber = QStringLiteral("DL-DHK-2019-%1").arg(10000 + i);
    if (i % 3 != 0) {
      // One day (86,400 s) per document, in step with daysToExpiry: document 19 stands at -1,
      // document 20 at 0. The largest sum, 1,788,553,600, still fits a 32-bit int.
      doc.expiresAt = 1'780'000'000 + i * 86'400;
      doc.daysToExpiry = i - 20;
    }
    doc.hasFile = i % 2 == 0;
    snapshot.page.items.append(doc);
  }
  return snapshot;
}

void BM_LicenseDocsListLaidOut(benchmark::State &state) {
  registerBundledFonts();
  LicenseExpiringFeed feed;
  const LicenseDocsSnapshot docs = hundredDocuments();
  for (int i = 0; i < 20; ++i) feed.items.append(docs.page.items[i]);
  feed.expiredCount = 8;
  feed.expiringCount = 12;
  // Declared before the window, so it is destroyed after it and outlives a screen the window still
  // owns.
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                               overrideWithValue(licenseDocsListProvider, docs), overrideWithValue(licenseExpiringProvider, feed)});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(760, 900);
  window.show();
  // The window's own first show is worked off here, outside the samples.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  std::vector<double> samples;
  int rows = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *screen = new LicenseDocsScreen(container, nullptr, &window);
    window.setCentralWidget(screen);
    // Several rounds, since handling one event can post further ones.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Grabbing renders the window at once, so the painting falls inside the sample.
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Reset on each pass, so the counter reports the last screen's rows and not a sum over 40.
    rows = 0;
    for (QWidget *widget : window.findChildren<LicenseDocRow *>()) rows += widget->isVisibleTo(&window) ? 1 : 0;
    window.takeCentralWidget()->deleteLater();
    // processEvents alone does not deliver deferred deletes here; without this line the old
    // screens would pile up from pass to pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "licence documents list of 100 laid out", samples, 30);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_LicenseDocsListLaidOut)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::license_docs_bench
