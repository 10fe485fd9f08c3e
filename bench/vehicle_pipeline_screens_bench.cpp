// The leads inbox and the test drives over a large store in a real database file. BM_VehicleLeadsPageApplied
// applies a server page of 30 leads over 50,000 local leads on 50,000 units with floor prices as the inbox's
// list does it: this device's unsent creates looked up, each lead written through and read back with its
// below-floor hint, the page applied; BM_VehicleLeadsPageShown the same into a shown tab of the inbox, its
// cards made and painted. BM_VehicleTestDrivesUpcomingRedrawn redraws the Upcoming tab of 100
// drives, each row's unit and lead looked up. Each reports its p95; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_test_drives_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/test_drives_screen_p.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::vehicle_pipeline_screens_bench {

constexpr int kLeads = 50000;
constexpr int kDrives = 100;
const char *const kWorkspace = "bench-motors";


QDateTime pipelineAt(int seconds) { return QDateTime::fromSecsSinceEpoch(1735689600LL + seconds, Qt::UTC); }
QString unitId(int n) { return QStringLiteral("veh_%1").arg(n, 6, 10, QLatin1Char('0')); }
QString leadId(int n) { return QStringLiteral("vld_%1").arg(n, 6, 10, QLatin1Char('0')); }

// The store every bench of this file reads, filled by the first of them.
bench::BenchStore &pipelineStore() {
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    // A unit for every lead, an offer on it.
    bench::seedRows(db, "vehicle_units", kLeads, [](int n) -> bench::SeedColumns {
      const QString at = isoUtcTimestamp(pipelineAt(n));
      return {{"workspace_id", kWorkspace}, {"id", unitId(n)}, {"vin_chassis", QStringLiteral("NZT260-%1").arg(n)},
              {"status", "available"}, {"price_paisa", 130000000}, {"floor_price_paisa", 125000000}, {"created_at", at},
              {"updated_at", at}};
    });
    bench::seedRows(db, "vehicle_leads", kLeads, [](int n) -> bench::SeedColumns {
      const QString at = isoUtcTimestamp(pipelineAt(n));
      return {{"workspace_id", kWorkspace}, {"id", leadId(n)}, {"vehicle_unit_id", unitId(n)}, {"lead_type", "offer"},
              {"offer_paisa", qint64(120000000 + (n % 2) * 10000000)}, {"is_backup", 0}, {"name", "Buyer"},
              {"phone", "01700000000"}, {"source", "marketplace"}, {"status", "new"}, {"created_at", at}, {"updated_at", at}};
    });
    bench::seedRows(db, "test_drive_bookings", kDrives, [](int n) -> bench::SeedColumns {
      const QString at = isoUtcTimestamp(pipelineAt(kLeads + n * 3600));
      return {{"workspace_id", kWorkspace}, {"id", QStringLiteral("tdb_%1").arg(n, 4, 10, QLatin1Char('0'))},
              {"vehicle_lead_id", leadId(n * 7)}, {"vehicle_unit_id", unitId(n * 11)}, {"scheduled_at", at},
              {"status", n % 2 ? "confirmed" : "requested"}, {"note", "Bring the papers"}, {"created_at", at}, {"updated_at", at}};
    });
  });
  return filled;
}

// A server page of the server's copies of leads `from` to `from` + 29.
QList<VehicleLeadDto> serverLeadsPage(int from) {
  QList<VehicleLeadDto> page;
  for (int n = from; n < from + VehicleLeadsList::kPageSize; ++n) {
    VehicleLeadDto lead;
    lead.id = leadId(n);
    lead.vehicleUnitId = unitId(n);
    lead.leadType = QStringLiteral("offer");
    lead.offerPaisa = 120000000 + (n % 2) * 10000000;
    lead.name = QStringLiteral("Buyer");
    lead.phone = QStringLiteral("01700000000");
    lead.source = QStringLiteral("marketplace");
    lead.createdAt = pipelineAt(n);
    page.push_back(lead);
  }
  return page;
}

// What the inbox's list does with a fetched first page: this device's unsent creates looked up, each lead
// written through and read back with its below-floor hint, the page applied.
void applyServerPage(bench::BenchStore &store, VehicleLeadsRepository &leads, VehicleLeadsList &list, const QList<VehicleLeadDto> &page) {
  VehicleLeadListOptions options;
  options.status = QStringLiteral("new");
  QList<VehicleLeadRow> rows = unsentVehicleLeadCreates(*store.database(), leads.workspaceId(), options);
  leads.upsertPageFromList(page);
  for (const VehicleLeadDto &lead : page) {
    if (std::optional<VehicleLeadRow> row = leads.findById(lead.id)) rows.append(std::move(*row));
  }
  list.applyPage(std::move(rows), QStringLiteral("30"), VehicleLeadsList::Source::server, true);
}

void BM_VehicleLeadsPageApplied(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  bench::BenchStore &store = pipelineStore();
  auto leads = std::make_shared<VehicleLeadsRepository>(store.database(), QString::fromLatin1(kWorkspace));
  ProviderContainer container({overrideWithValue(vehicleLeadsRepositoryProvider, leads)});
  VehicleLeadsList list(container, QStringLiteral("new"), std::nullopt);
  // 30 leads from the middle of the store.
  const QList<VehicleLeadDto> page = serverLeadsPage(25000);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    applyServerPage(store, *leads, list, page);
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (list.rows().size() != 30 || !list.rows().constFirst().belowFloor) state.SkipWithError("short page or no floor hint");
  }
  bench::reportTarget(state, "leads page of 30 over " + std::to_string(kLeads) + " leads with floor hints", samples, 16);
}
BENCHMARK(BM_VehicleLeadsPageApplied)->Unit(benchmark::kMillisecond);

// The same page applied to a shown tab of the inbox, its cards made and painted: two pages take turns, so
// every iteration replaces all 30 cards.
void BM_VehicleLeadsPageShown(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  bench::BenchStore &store = pipelineStore();
  auto leads = std::make_shared<VehicleLeadsRepository>(store.database(), QString::fromLatin1(kWorkspace));
  ProviderContainer container({overrideWithValue(vehicleLeadsRepositoryProvider, leads),
                               overrideWithValue(vehicleClientProvider, std::shared_ptr<VehicleClient>())});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 800);
  VehicleLeadsTabBody::Setup setup;
  setup.status = QStringLiteral("new");
  setup.canManage = true;
  setup.canBook = true;
  auto *body = new VehicleLeadsTabBody(container, setup, false, &window);
  window.setCentralWidget(body);
  window.show();
  QCoreApplication::processEvents();
  const QList<VehicleLeadDto> pages[] = {serverLeadsPage(25000), serverLeadsPage(26000)};
  std::vector<double> samples;
  int turn = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    applyServerPage(store, *leads, *body->list(), pages[turn++ % 2]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (body->list()->rows().size() != 30 || !body->findChild<VehicleLeadCard *>()) state.SkipWithError("short page or no card");
  }
  bench::reportTarget(state, "leads page of 30 applied to a shown tab, cards made and painted", samples, 16);
}
BENCHMARK(BM_VehicleLeadsPageShown)->Unit(benchmark::kMillisecond);

void BM_VehicleTestDrivesUpcomingRedrawn(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  bench::BenchStore &store = pipelineStore();
  const QString workspace = QString::fromLatin1(kWorkspace);
  ProviderContainer container({overrideWithValue(vehicleLeadsRepositoryProvider, std::make_shared<VehicleLeadsRepository>(store.database(), workspace)),
                               overrideWithValue(vehicleUnitsRepositoryProvider, std::make_shared<VehicleUnitsRepository>(store.database(), workspace)),
                               overrideWithValue(vehicleTestDrivesRepositoryProvider,
                                                 std::make_shared<VehicleTestDrivesRepository>(store.database(), workspace)),
                               overrideWithValue(vehicleClientProvider, std::shared_ptr<VehicleClient>())});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 800);
  auto *body = new VehicleTestDriveTabBody(container, QStringLiteral("upcoming"), true, false, &window);
  window.setCentralWidget(body);
  window.show();
  QCoreApplication::processEvents();
  std::vector<double> samples;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    body->redraw();
    QCoreApplication::processEvents();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (body->rows().size() != kDrives) state.SkipWithError("short tab");
  }
  bench::reportTarget(state, "upcoming tab of " + std::to_string(kDrives) + " drives with unit and lead lookups redrawn",
                      samples, 16);
}
BENCHMARK(BM_VehicleTestDrivesUpcomingRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace tavro::vehicle_pipeline_screens_bench
