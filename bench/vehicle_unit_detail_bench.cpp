// The unit page drawn again from the mirror, as after every local change: a unit with its product, 30 stored
// photos, all 7 papers, 5 photos of 3 MB waiting in the upload queue and an open booking, in a real
// database file, shown offscreen. BM_VehicleUnitDetailRebuild times the rebuild with its layout and paint;
// BM_VehicleUnitDetailRebuildAfterChange the same after one local change each time, as the page's own writes
// make them in turn: the listing flag, a paper's status, a queued photo failing or retried, and two photos
// swapping places. Each reports its p95; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_papers_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::vehicle_unit_detail_bench {

// Times redraws of a unit page that is already open, so building the page and first showing it
// stay out of the samples. Both benches take the same store, open a UnitPage over it and collect
// milliseconds from timeRebuild, which reportP95 turns into one report each. The store is shared
// and outlives the pages, so a change one bench left behind would reach the next page drawn from
// it. Qt needs the application before any widget exists, which is why unitDetailBenchStore is
// called before a UnitPage is built.
const char *const kWorkspace = "bench-motors";
// The report text in reportP95 spells out the photo and queue figures by hand, so change it
// together with these constants. The queue alone puts 5 x 3,145,728 = 15,728,640 bytes of photo
// data in the database.
constexpr int kPhotos = 30;
constexpr int kQueued = 5;
constexpr qsizetype kQueuedBytes = 3 * 1024 * 1024;


// The page of the bench's unit shown offscreen in a themed window, over the store's repositories.
class UnitPage {
 public:
  explicit UnitPage(bench::BenchStore &store)
      : container_(overrides(store)), router_(container_, std::vector<Route>{pageRoute()}, RouteRedirect{}) {
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.resize(1100, 900);
    screen_ = new VehicleUnitDetailScreen(container_, &router_, QStringLiteral("veh_1"), &window_);
    window_.setCentralWidget(screen_);
    window_.show();
    // Lets the events posted by building and showing the window run now, several turns because one
    // turn's handlers may post more. Otherwise the first sample would also pay for them.
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
  }

  // One rebuild drawn to the end: its layout and a paint of the whole window.
  double timeRebuild() {
    QElapsedTimer timer;
    timer.start();
    screen_->rebuild();
    // Delivers the pending layout requests at once instead of waiting for an event loop turn, so
    // the layout falls inside the measured time. Other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Grabbing renders the window into a pixmap synchronously, where update() would only schedule
    // a paint. DoNotOptimize keeps the otherwise unused result alive.
    benchmark::DoNotOptimize(window_.grab());
    return double(timer.nsecsElapsed()) / 1e6;
  }

 private:
  // Static because the constructor calls it in its initialiser list, before any member exists. The
  // API client is overridden with an empty pointer, while the repositories all share the store's
  // one database and workspace, so the page reads the very rows the second bench updates.
  static std::vector<Override> overrides(bench::BenchStore &store) {
    const QString workspace = QString::fromLatin1(kWorkspace);
    AuthUser owner;
    owner.id = QStringLiteral("usr_owner");
    owner.role = QStringLiteral("owner");
    return std::vector<Override>{
        overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
        overrideWithValue(vehicleUnitsRepositoryProvider, std::make_shared<VehicleUnitsRepository>(store.database(), workspace)),
        overrideWithValue(vehicleMediaRepositoryProvider, std::make_shared<VehicleMediaRepository>(store.database(), workspace)),
        overrideWithValue(queuedVehicleMediaRepositoryProvider, std::make_shared<QueuedVehicleMediaRepository>(store.database(), workspace)),
        overrideWithValue(vehicleBookingsRepositoryProvider, std::make_shared<VehicleBookingsRepository>(store.database(), workspace)),
        overrideWithValue(productRepositoryProvider,
                          std::make_shared<ProductRepository>(store.database(), StockBranchScope::unscoped(), workspace))};
  }
  // The one route the router knows. The screen does not take its unit from this pattern: the
  // constructor hands it veh_1 directly.
  static Route pageRoute() {
    Route route;
    route.pattern = QStringLiteral("/home/vehicles/:id");
    route.name = route.pattern;
    return route;
  }

  // Order matters: members are built top down and destroyed bottom up, so the container is ready
  // before the router takes it and outlives both router and window. The screen is a plain pointer
  // because the window owns it.
  ProviderContainer container_;
  Router router_;
  QMainWindow window_;
  VehicleUnitDetailScreen *screen_ = nullptr;
};

// The one store both benches draw from; the changes of the second cancel out over its iterations.
bench::BenchStore &unitDetailBenchStore() {
  ::tavro::bench::benchApplication();
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  // The static reference makes this fill happen once per process, on the first call; later calls
  // return the same store with whatever changes the benches have made to it.
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    const QString at = QStringLiteral("2026-12-01T00:00:00.000Z");
    // Filler bytes of the right size, not a decodable image, despite the image/jpeg type stored
    // beside them.
    const QByteArray photo(kQueuedBytes, 'x');
    const QStringList papers = vehiclePaperTypes();
    bench::seedRow(db, "products",
                   {{"id", "prd_1"}, {"sku", "SKU-1"}, {"name", "Toyota Land Cruiser Prado TX-L 2020"}, {"mrp_minor", 0},
                    {"selling_price_minor", 0}, {"pack_size", 1}, {"inventory_mode", "serialized"}, {"updated_at", at}});
    bench::seedRow(db, "vehicle_units",
                   {{"workspace_id", kWorkspace}, {"id", "veh_1"}, {"product_id", "prd_1"}, {"vin_chassis", "JTDBT123400012345"},
                    {"reg_status", "registered"}, {"year_mfg", 2020}, {"mileage_km", 48250}, {"color", "Pearl white"},
                    {"status", "booked"}, {"price_paisa", 98765432100}, {"listed", 1}, {"created_at", at}, {"updated_at", at}});
    // The id number and sort_order start out equal, and photo 0 is the cover. The swap in the
    // second bench relies on vmd_1 and vmd_2 holding orders 1 and 2.
    bench::seedRows(db, "vehicle_unit_media", kPhotos, [&](int i) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace}, {"id", QStringLiteral("vmd_%1").arg(i)}, {"vehicle_unit_id", "veh_1"},
              {"r2_key", QStringLiteral("k/%1").arg(i)}, {"sort_order", i}, {"is_cover", i == 0}, {"created_at", at}, {"updated_at", at}};
    });
    // One row per paper type, with the type in its id. The second bench updates vdc_fitness by
    // name, so that type must stay in the list or its UPDATE would match no row and the sample
    // would time an unchanged page.
    bench::seedRows(db, "vehicle_unit_documents", int(papers.size()), [&](int i) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace}, {"id", QStringLiteral("vdc_") + papers.at(i)}, {"vehicle_unit_id", "veh_1"},
              {"doc_type", papers.at(i)}, {"status", "present"}, {"expires_on", "2027-06-14T18:00:00.000Z"}, {"r2_key", "k/doc"},
              {"created_at", at}, {"updated_at", at}};
    });
    // No id is given here, so the database assigns it; that is why the second bench finds its row
    // with MIN(id) instead of a fixed id.
    bench::seedRows(db, "queued_vehicle_media", kQueued, [&](int) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace}, {"vehicle_unit_id", "veh_1"}, {"bytes", photo}, {"filename", "photo.jpg"},
              {"content_type", "image/jpeg"}, {"created_at", at}};
    });
    bench::seedRow(db, "vehicle_bookings",
                   {{"workspace_id", kWorkspace}, {"id", "vbk_1"}, {"vehicle_unit_id", "veh_1"}, {"buyer_name", "Rahim"},
                    {"buyer_phone", "01711000000"}, {"agreed_price_paisa", 98000000000}, {"deposit_paisa", 1000000000},
                    {"outcome", "pending"}, {"created_at", at}, {"updated_at", at}});
  });
  return filled;
}

void reportP95(benchmark::State &state, const std::vector<double> &samples, const char *what) {
  bench::reportTarget(state, std::string("unit page ") + what + " (30 photos, 7 papers, 5 queued photos of 3 MB, a booking)",
                      samples, 16);
}

void BM_VehicleUnitDetailRebuild(benchmark::State &state) {
  bench::BenchStore &store = unitDetailBenchStore();
  UnitPage page(store);
  std::vector<double> samples;
  for (auto _ : state) {
    samples.push_back(page.timeRebuild());
    state.PauseTiming();
    // Frees whatever the rebuild released with deleteLater, since no event loop runs here to do
    // it. It comes after the sample is taken and while the clock is paused, so neither figure
    // includes the clean-up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  reportP95(state, samples, "rebuild");
}
BENCHMARK(BM_VehicleUnitDetailRebuild)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_VehicleUnitDetailRebuildAfterChange(benchmark::State &state) {
  bench::BenchStore &store = unitDetailBenchStore();
  UnitPage page(store);
  // The same connection that serves the page's repositories, so each UPDATE is visible to the
  // rebuild that follows it.
  SqliteDatabase &db = store.database()->connection();
  const QString workspace = QString::fromLatin1(kWorkspace);
  std::vector<double> samples;
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Turns run in rounds of four, one per kind of change; odd rounds undo what the even round
    // before them did. Turn 1 has 1 / 4 = 0 and marks the paper expired; turn 5 has 5 / 4 = 1 and
    // sets it back to present.
    const bool back = (turn / 4) % 2 == 1;
    switch (turn % 4) {
      case 0:
        db.execute(QStringLiteral("UPDATE vehicle_units SET listed = ? WHERE workspace_id = ? AND id = 'veh_1'"), back ? 1 : 0, workspace);
        break;
      case 1:
        db.execute(QStringLiteral("UPDATE vehicle_unit_documents SET status = ? WHERE workspace_id = ? AND id = 'vdc_fitness'"),
                   back ? QStringLiteral("present") : QStringLiteral("expired"), workspace);
        break;
      case 2:
        db.execute(QStringLiteral("UPDATE queued_vehicle_media SET status = ?, attempt_count = ? WHERE workspace_id = ? AND "
                                  "id = (SELECT MIN(id) FROM queued_vehicle_media)"),
                   back ? QStringLiteral("pending") : QStringLiteral("failed"), back ? 0 : 9, workspace);
        break;
      // Needs no check of back, because the statement is its own inverse: 3 - 1 = 2 and 3 - 2 = 1,
      // so running it again restores the order. It holds only for the orders 1 and 2.
      default:
        // The second and third photos trade places, as "Move earlier" and the reload leave them.
        db.execute(QStringLiteral("UPDATE vehicle_unit_media SET sort_order = 3 - sort_order WHERE workspace_id = ? AND id IN ('vmd_1', 'vmd_2')"),
                   workspace);
        break;
    }
    ++turn;
    state.ResumeTiming();
    samples.push_back(page.timeRebuild());
    state.PauseTiming();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  reportP95(state, samples, "rebuild after one change");
}

// Keep the count a multiple of 8, the length of a change round plus its undo. 64 gives 8 full
// cycles and leaves the store as it was seeded; 60 would stop after a change round and leave its
// four changes in place.
BENCHMARK(BM_VehicleUnitDetailRebuildAfterChange)->Unit(benchmark::kMillisecond)->Iterations(64);

}  // namespace tavro::vehicle_unit_detail_bench
