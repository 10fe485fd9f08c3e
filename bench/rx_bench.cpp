// The prescription log's budget: BM_RxRecentOverThreeWorkspaces times the repository's recent list over a
// file of 10,000 prescriptions kept by three workspaces; BM_RxScreenRebuiltWith100Cards times the log
// screen from a reload of its list (the counter raised, the list read, the old cards dropped) until the 100
// new cards stand laid out and painted. Reported as p95_ms; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/rx_repository.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/rx/rx_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/rx.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::rx_bench {

// Measures the prescription list at two levels over rows written by one seeding function: the
// repository's query alone, and the whole screen from a raised counter to a painted window. The
// application object is made during static initialisation, before a benchmark can create a widget.
// The first benchmark works directly on the store's database; the second seeds the file, closes it
// and lets the providers open it again by its path.
[[maybe_unused]] QApplication *const kRxBenchApplication = ::tavro::bench::benchApplication();

// Fills one workspace with rows whose columns follow from the index. Ids begin with the workspace,
// so shop-rx-5 and branch-two-rx-5 can share the table. Rows are ten minutes apart, so row 144
// falls at midnight on 2 January. The test for deleted comes before the one for dispensed: row 28
// divides by both 7 and 4 and is deleted, row 8 is dispensed and row 9 attached. Every third row
// has a null patient name.
void seedPrescriptions(SqliteDatabase &db, const QString &workspace, int count) {
  const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
  bench::seedRows(db, "prescriptions", count, [&](int i) -> bench::SeedColumns {
    return {{"workspace_id", workspace},
            {"local_id", workspace + QStringLiteral("-rx-%1").arg(i)},
            {"image_path", QStringLiteral("/scans/rx-%1.jpg").arg(i)},
            {"doctor_name", i % 2 ? QStringLiteral("Dr. Farhana Rahman %1").arg(i) : QString::fromUtf8("ডা. শিরিন আক্তার %1").arg(i)},
            {"doctor_reg_no", QStringLiteral("A-%1").arg(10000 + i)},
            {"patient_name", i % 3 ? SqlValue(QStringLiteral("Patient %1").arg(i)) : SqlValue()},
            {"created_at", start.addSecs(qint64(i) * 600).toString(Qt::ISODateWithMs)},
            {"status", i % 7 == 0 ? "deleted" : i % 4 == 0 ? "dispensed" : "attached"}};
  });
}

void BM_RxRecentOverThreeWorkspaces(benchmark::State &state) {
  bench::BenchStore store;
  std::shared_ptr<AppDatabase> database = store.database();
  seedPrescriptions(database->connection(), QStringLiteral("shop"), 3334);
  seedPrescriptions(database->connection(), QStringLiteral("branch-two"), 3333);
  seedPrescriptions(database->connection(), QStringLiteral("branch-three"), 3333);
  // Made for shop, whose 3,334 rows lie in one table with 6,666 of the other two workspaces.
  RxRepository repository(database, QStringLiteral("shop"));
  std::vector<double> samples;
  qsizetype listed = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const QList<RxRecord> recent = repository.recent();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    listed = recent.size();
    benchmark::DoNotOptimize(recent);
  }
  bench::reportTarget(state, "prescription recent list over 10,000", samples, 16);
  state.counters["listed"] = double(listed);
  database->close();
}
BENCHMARK(BM_RxRecentOverThreeWorkspaces)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RxScreenRebuiltWith100Cards(benchmark::State &state) {
  registerBundledFonts();
  // The log's rows seeded into the file first; the application then opens it as it opens its own.
  bench::BenchStore store;
  // Of the indexes 0 to 116, the 17 multiples of 7 are deleted, which leaves 100 rows for the 100
  // cards.
  seedPrescriptions(store.connection(), QStringLiteral("shop"), 117);
  store.close();
  // The client is an empty pointer, so the list has to come from the file. The active workspace
  // must have the id used for seeding, or the rows would belong to another one.
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                               overrideWithValue(appDatabasePathProvider, store.path()),
                               overrideWithValue(activeWorkspaceProvider,
                                                 std::optional<Workspace>(Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")}))});
  (void)container.read(appDatabaseProvider);
  while (!readyAppDatabase(container.read(appDatabaseProvider))) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Declared after the container, so the window and the screen in it are destroyed first.
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new RxScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  // These turns let the screen start up and load before the timing, so that the rounds measure a
  // reload and not the first opening.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  std::vector<double> samples;
  int cards = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // Raising the number is what triggers the reload; the value itself has no meaning here.
    container.update(rxListBumpProvider, [](int value) { return value + 1; });
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Widgets left to deleteLater are destroyed after the sample is taken and before the count, so
    // old cards are not counted with the new.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    cards = 0;
    for (QWidget *widget : window.findChildren<QWidget *>()) {
      // The card menus' names also begin with rx-card-, so they are ruled out by their longer
      // prefix. isVisibleTo does not ask whether a card is scrolled into view, so those below the
      // window's edge count too.
      if (widget->objectName().startsWith(QLatin1String("rx-card-")) && !widget->objectName().startsWith(QLatin1String("rx-card-menu")) &&
          widget->isVisibleTo(&window)) {
        ++cards;
      }
    }
    state.ResumeTiming();
  }
  bench::reportTarget(state, "prescription log rebuilt with 100 cards", samples, 16);
  state.counters["cards"] = cards;
}
BENCHMARK(BM_RxScreenRebuiltWith100Cards)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::rx_bench
