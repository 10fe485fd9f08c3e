// The dealer pipeline's offline lists over a large store: 20,000 vehicle units (most with a floor price) and
// 50,000 leads in a real database file opened through AppDatabase. BM_VehicleLeadsPage reads a keyset page of
// 30 leads from the middle of the list with the below-floor hint (argument 0: no filter, 1: a status filter);
// BM_VehicleUnitsPage the same for units; BM_VehicleUpcomingTestDrives the upcoming list over 20,000 test
// drives. Each reports its p95; the target is under 5 ms.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"

namespace tavro::vehicle_pipeline_bench {

constexpr int kUnits = 20000;
constexpr int kLeads = 50000;
constexpr int kTestDrives = 20000;
const char *const kWorkspace = "bench-motors";
const char *const kLeadStatuses[] = {"new", "contacted", "test_drive", "negotiating", "won", "lost"};
const char *const kDriveStatuses[] = {"requested", "confirmed", "done", "no_show", "cancelled"};

// 2025-01-01 plus `seconds`, in the stored form; several rows share each second.
QString createdAt(int seconds) {
  return isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(1735689600LL + seconds, Qt::UTC));
}

// The store every bench of this file reads, filled by the first of them.
bench::BenchStore &store() {
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    bench::seedRows(db, "vehicle_units", kUnits, [](int n) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace},
              {"id", QStringLiteral("veh_%1").arg(n, 6, 10, QLatin1Char('0'))},
              {"status", n % 4 == 0 ? "booked" : "available"},
              {"price_paisa", 200000000 + n},
              {"floor_price_paisa", n % 5 == 0 ? SqlValue() : SqlValue(qint64(190000000 + n))},
              {"created_at", createdAt(n / 3)},
              {"updated_at", createdAt(n / 3)}};
    });
    bench::seedRows(db, "vehicle_leads", kLeads, [](int n) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace},
              {"id", QStringLiteral("vld_%1").arg(n, 6, 10, QLatin1Char('0'))},
              {"vehicle_unit_id", QStringLiteral("veh_%1").arg(n % kUnits, 6, 10, QLatin1Char('0'))},
              {"lead_type", n % 2 ? "offer" : "message"},
              {"offer_paisa", n % 2 ? SqlValue(qint64(185000000 + n)) : SqlValue()},
              {"name", "Buyer"},
              {"phone", "01700000000"},
              {"status", kLeadStatuses[n % 6]},
              {"created_at", createdAt(n / 2)},
              {"updated_at", createdAt(n / 2)}};
    });
    bench::seedRows(db, "test_drive_bookings", kTestDrives, [](int n) -> bench::SeedColumns {
      return {{"workspace_id", kWorkspace},
              {"id", QStringLiteral("tdb_%1").arg(n, 6, 10, QLatin1Char('0'))},
              {"vehicle_lead_id", "vld_000001"},
              {"vehicle_unit_id", "veh_000001"},
              {"scheduled_at", createdAt((n * 7919) % kTestDrives)},
              {"status", kDriveStatuses[n % 5]},
              {"created_at", createdAt(n)},
              {"updated_at", createdAt(n)}};
    });
  });
  return filled;
}

template <class Read>
void measure(benchmark::State &state, const char *what, Read read) {
  std::vector<double> samples;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const qsizetype rows = read();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (rows != 30 && rows != VehicleTestDrivesRepository::kListLimit) state.SkipWithError("short page");
  }
  bench::reportTarget(state, what, samples, 5);
}

void BM_VehicleLeadsPage(benchmark::State &state) {
  VehicleLeadsRepository leads(store().database(), QString::fromLatin1(kWorkspace));
  const bool filtered = state.range(0) == 1;
  // A cursor from the middle of the list: the page after lead 25,000.
  const qint64 ms = QDateTime::fromSecsSinceEpoch(1735689600LL + 12500, Qt::UTC).toMSecsSinceEpoch();
  VehicleLeadListOptions options;
  options.cursor = encodeVehicleLocalCursor(ms, QStringLiteral("vld_025000"));
  if (filtered) options.status = QStringLiteral("contacted");
  measure(state, filtered ? "lead page of 30, status filter" : "lead page of 30",
          [&] { return leads.listLeads(30, options).rows.size(); });
}
BENCHMARK(BM_VehicleLeadsPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VehicleUnitsPage(benchmark::State &state) {
  VehicleUnitsRepository units(store().database(), QString::fromLatin1(kWorkspace));
  const bool filtered = state.range(0) == 1;
  const qint64 ms = QDateTime::fromSecsSinceEpoch(1735689600LL + 3333, Qt::UTC).toMSecsSinceEpoch();
  VehicleUnitListOptions options;
  options.cursor = encodeVehicleLocalCursor(ms, QStringLiteral("veh_010000"));
  if (filtered) options.status = QStringLiteral("available");
  measure(state, filtered ? "unit page of 30, status filter" : "unit page of 30",
          [&] { return units.listUnits(30, options).rows.size(); });
}
BENCHMARK(BM_VehicleUnitsPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_VehicleUpcomingTestDrives(benchmark::State &state) {
  VehicleTestDrivesRepository drives(store().database(), QString::fromLatin1(kWorkspace));
  // The same drives, in the same order and with the same fields, as the plain query read row by row by name.
  QStringList plain;
  for (const SqlRow &row : store().database()->connection().query(
           QStringLiteral("SELECT id, vehicle_lead_id, vehicle_unit_id, scheduled_at, status, note FROM test_drive_bookings "
                          "WHERE workspace_id = ? AND status IN ('requested', 'confirmed') ORDER BY scheduled_at LIMIT ?"),
           kWorkspace, VehicleTestDrivesRepository::kListLimit)) {
    plain.append(QStringList{row["id"].asText(), row["vehicle_lead_id"].asText(), row["vehicle_unit_id"].asText(),
                             isoUtcTimestamp(*vehicleLenientTime(row["scheduled_at"])), row["status"].asText(),
                             row["note"].asOptionalText().value_or(QStringLiteral("-"))}
                     .join(u'|'));
  }
  QStringList listed;
  for (const TestDriveBookingRow &drive : drives.upcoming()) {
    listed.append(QStringList{drive.id, drive.leadId, drive.vehicleUnitId, isoUtcTimestamp(*drive.scheduledAt), drive.status,
                              drive.note.value_or(QStringLiteral("-"))}
                      .join(u'|'));
  }
  if (listed != plain) {
    state.SkipWithError("the upcoming list differs from the plain query's rows");
    return;
  }
  measure(state, "upcoming test drives", [&] { return drives.upcoming().size(); });
}
BENCHMARK(BM_VehicleUpcomingTestDrives)->Unit(benchmark::kMillisecond);

}  // namespace tavro::vehicle_pipeline_bench
