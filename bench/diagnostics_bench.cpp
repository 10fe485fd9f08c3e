// The diagnostics page's budget: one rebuild over a real database file holding 60 failed outbox rows (the
// page shows the newest 50) and 120 crash rows (it shows 100), read from the store, laid out and painted,
// p95 under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/settings/diagnostics_screen_p.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::diagnostics_bench {

// A database file is filled once with failed outbox rows and crash rows, and a single diagnostics
// screen is then rebuilt over it again and again. Since the store is not changed inside the loop,
// each sample covers the same work: rebuild, pending layout, painting into a pixmap. The store
// must be filled before the screen is created, because the screen reads it through the overridden
// database provider. Widgets dropped by a rebuild are deleted between samples. The pointer here
// makes sure that the application exists before any widget does.
[[maybe_unused]] QApplication *const kDiagnosticsBenchApplication = ::tavro::bench::benchApplication();

// Failed and refused outbox rows of the shop (unknown codes with details, no reason at all, plain statuses)
// and crash rows of two workspaces with long messages and stacks, half of them uploaded.
void fillDiagnostics(AppDatabase &database, const std::shared_ptr<AppDatabase> &shared) {
  SqliteDatabase &db = database.connection();
  OutboxWriter writer(shared);
  const QDateTime base(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC);
  for (int i = 0; i < 60; ++i) {
    // The row goes in through the ordinary writer, and the local id it returns is the key by which
    // the UPDATE below turns that row into a failed one.
    const QString localId = writer.enqueue(QStringLiteral("sale"), Json{{"n", i}}, QStringLiteral("shanti"));
    // Rows go back one minute at a time from 12:00, so row 0 is the newest and row 59 stands at
    // 11:01. Ordered by creation time, the newest 50 are rows 0 to 49.
    const QString created = base.addSecs(-60 * i).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // Three kinds of error take turns, 20 rows each: row 0 gets an encoded rejection with details,
    // row 1 a plain status, row 2 an empty text.
    const QString error = i % 3 == 0   ? encodeOutboxRejectError(QStringLiteral("mystery_%1").arg(i), Json{{"line", i}, {"hint", "a long server reason"}})
                          : i % 3 == 1 ? QStringLiteral("http_503")
                                       : QString();
    // NULLIF turns the empty text into NULL, so every third row is stored with no reason at all
    // and not with a blank one.
    db.execute(QStringLiteral("UPDATE outbox SET status = 'failed', last_error = NULLIF(?, ''), attempt_count = 5, created_at = ? WHERE local_id = ?"),
               error, created, localId);
  }
  bench::seedRows(db, "crash_logs", 120, [&](int i) -> bench::SeedColumns {
    // Five minutes lie between crashes, so the 120 rows reach back from 12:00 to 02:05 on the same
    // day.
    const QString ts = base.addSecs(-300 * i).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    // Odd rows belong to "shanti" and have an upload time, even rows belong to "other" and have
    // none, so workspace and upload state always change together. Every fifth row is fatal, 24 in
    // all, 12 in each workspace.
    return {{"workspace_id", i % 2 ? "shanti" : "other"},
            {"ts", ts},
            {"source", "flutter"},
            {"message", QStringLiteral("বিক্রয় সংরক্ষণ করা যায়নি: ডাটাবেস লক করা আছে (%1)\nsecond line").arg(i)},
            {"stacktrace", "#0 main (file:///app/main.dart:12)\n#1 run (file:///app/run.dart:40)"},
            {"library", SqlValue()},
            {"app_version", "1.4.2+57"},
            {"platform", "linux"},
            {"uploaded_at", i % 2 ? SqlValue(ts) : SqlValue()},
            {"severity", i % 5 ? "error" : "fatal"}};
  });
}

void BM_DiagnosticsRebuildFiftyFailedHundredCrashes(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  bench::BenchStore store(QStringLiteral("diagnostics.sqlite3"));
  const std::shared_ptr<AppDatabase> database = store.database();
  fillDiagnostics(*database, database);
  ApiClient::Config config;
  // The address is on the loopback interface, so a request made by the page would not leave the
  // machine.
  config.workerUrl = QStringLiteral("http://127.0.0.1:9");
  // The slug is the workspace under which the outbox rows were queued and half of the crash rows
  // were seeded.
  config.slug = QStringLiteral("shanti");
  ProviderContainer container(std::vector<Override>{overrideWithValue(appDatabaseProvider, database),
                                                    overrideWithValue(apiClientProvider, std::make_shared<ApiClient>(std::move(config)))});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  auto *screen = new DiagnosticsScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  // The first show and whatever the screen posts while being built are handled here, so they do
  // not weigh on the first sample.
  for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    screen->rebuild();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Old widgets are destroyed while the clock is paused; without this they could pile up over
    // the 40 iterations and make later samples slower.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "diagnostics page rebuilt over 60 failed rows and 120 crashes", samples, 16);
}
BENCHMARK(BM_DiagnosticsRebuildFiftyFailedHundredCrashes)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::diagnostics_bench
