// The bookings screen's page over a large store: 20,000 bookings on 20,000 units (each unit with its product)
// in a real database file. BM_VehicleBookingsPageApplied applies the mirror's page of 30 from the middle of the
// list as the bookings list shows it, each row's title looked up (its unit, then the unit's product). Reports
// its p95; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_list_p.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"

namespace tavro::vehicle_bookings_bench {

// Sets the size of all three seeded tables, in which row n of one belongs to row n of the next.
// The cursor in the bench names booking 10,000, so a count below that would leave the page without
// its starting row.
constexpr int kBookings = 20000;
const char *const kWorkspace = "bench-motors";
// Picked by n % 5, so the 20,000 bookings hold 4,000 of each outcome, and 30 neighbouring bookings
// hold six of each.
const char *const kOutcomes[] = {"pending", "completed", "walked_deposit_kept", "walked_deposit_refunded", "released"};

// Qt allows one application object per process, so one made earlier is reused. argc and argv are
// static because QCoreApplication goes on referring to them for as long as it lives.
QCoreApplication *bookingsBenchApplication() {
  if (QCoreApplication::instance()) return QCoreApplication::instance();
  static int argc = 1;
  static char name[] = "tavrolinde_bench";
  static char *argv[] = {name, nullptr};
  return new QCoreApplication(argc, argv);
}

// One second per booking gives each a time of its own, so newest first is the same as highest
// number first. The cursor in the bench repeats this base second, and the two must change
// together.
QString bookingCreatedAt(int seconds) { return isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(1735689600LL + seconds, Qt::UTC)); }

// The store, filled by the first run of the bench.
bench::BenchStore &bookingStore() {
  // The static is set on the first call and later calls return the same store, so the seeding is
  // paid once however often the benchmark library calls the bench to settle its iteration count.
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    const auto unitId = [](int n) { return QStringLiteral("veh_%1").arg(n, 6, 10, QLatin1Char('0')); };
    // A serialized product for every unit, each unit booked once.
    bench::seedProducts(db, {
        .count = kBookings,
        .product = [](int n) -> bench::SeedColumns {
          return {{"sku", bench::seededProductId(n)}, {"name", QStringLiteral("Toyota Premio F EX %1").arg(n)}, {"mrp_minor", 0},
                  {"selling_price_minor", 0}, {"pack_size", 1}, {"inventory_mode", "serialized"}, {"updated_at", bookingCreatedAt(n)}};
        },
    });
    bench::seedRows(db, "vehicle_units", kBookings, [&](int n) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace}, {"id", unitId(n)}, {"product_id", bench::seededProductId(n)},
              {"vin_chassis", QStringLiteral("NZT260-%1").arg(n)}, {"status", "booked"}, {"price_paisa", 240000000},
              {"created_at", bookingCreatedAt(n)}, {"updated_at", bookingCreatedAt(n)}};
    });
    bench::seedRows(db, "vehicle_bookings", kBookings, [&](int n) -> bench::SeedColumns {
      // Six digits, padded with zeros: n = 10000 becomes vbk_010000, the id spelled out in the
      // bench's cursor.
      return {{"workspace_id", kWorkspace}, {"id", QStringLiteral("vbk_%1").arg(n, 6, 10, QLatin1Char('0'))}, {"vehicle_unit_id", unitId(n)},
              {"buyer_name", "Buyer"}, {"buyer_phone", "01700000000"}, {"agreed_price_paisa", 240000000},
              {"deposit_paisa", 10000000}, {"outcome", kOutcomes[n % 5]}, {"created_at", bookingCreatedAt(n)},
              {"updated_at", bookingCreatedAt(n)}};
    });
  });
  return filled;
}

void BM_VehicleBookingsPageApplied(benchmark::State &state) {
  bookingsBenchApplication();
  bench::BenchStore &store = bookingStore();
  const QString workspace = QString::fromLatin1(kWorkspace);
  auto bookings = std::make_shared<VehicleBookingsRepository>(store.database(), workspace);
  auto units = std::make_shared<VehicleUnitsRepository>(store.database(), workspace);
  auto products = std::make_shared<ProductRepository>(store.database(), StockBranchScope::unscoped(), workspace);
  // The list is handed nothing but the container, so these overrides are what point its lookups at
  // the seeded store.
  ProviderContainer container({overrideWithValue(vehicleBookingsRepositoryProvider, bookings),
                               overrideWithValue(vehicleUnitsRepositoryProvider, units),
                               overrideWithValue(productRepositoryProvider, products)});
  VehicleBookingsList list(container);
  // The page after booking 10,000 (newest first).
  const qint64 ms = QDateTime::fromSecsSinceEpoch(1735689600LL + 10000, Qt::UTC).toMSecsSinceEpoch();
  // A time and an id together mark the place in the list. Booking 10,000 was created at the base
  // second plus 10,000, so the page runs from vbk_009999 down to vbk_009970.
  const std::optional<QString> cursor = encodeVehicleLocalCursor(ms, QStringLiteral("vbk_010000"));
  std::vector<double> samples;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    VehicleBookingPage page = bookings->listBookings(cursor);
    // The cursor is the same in each iteration, so the page has to replace the one before; if it
    // were added, the second iteration would hold 60 rows and fail the check below. Rows and
    // cursor are moved out, so page is spent after this call.
    list.applyPage(std::move(page.rows), std::move(page.nextCursor), VehicleBookingsList::Source::local, true);
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    // Checked after the sample is taken, so the extra title lookup adds nothing to the reported
    // p95.
    if (list.rows().size() != 30 || list.titleOf(list.rows().constFirst()).isEmpty()) state.SkipWithError("short page");
  }
  bench::reportTarget(state, "bookings page of 30 with titles", samples, 16);
}
BENCHMARK(BM_VehicleBookingsPageApplied)->Unit(benchmark::kMillisecond);

}  // namespace tavro::vehicle_bookings_bench
