// The dealer's report page's budgets: a page of 30 units appended to a stock ageing tab that already holds
// 3,000, laid out and painted, under one frame (16 ms p95; the time includes the local round trip to a
// loopback server on this machine); and a 10,000-row stock ageing CSV built and encoded under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab_p.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::vehicle_reports_bench {

using Json = nlohmann::ordered_json;

// Initialized at namespace scope, so the application stands before a bench makes a font or a
// widget, which Qt allows only once a QApplication exists. Nothing reads the pointer; the call is
// what counts.
[[maybe_unused]] QApplication *const kVehicleReportsBenchApplication = ::tavro::bench::benchApplication();

// Row `i` in the JSON shape both benches use: the loopback server sends it, and the CSV bench
// parses it with fromJson. The values depend on `i` alone, so runs are comparable. Odd rows carry
// a Bengali registration, so the text is not all ASCII. Days in stock run from 400 down to 1 and
// start again: row 399 has 1, row 400 has 400.
Json agingUnit(int i) {
  return Json{{"id", "veh_" + std::to_string(i)},
              {"registration_no", i % 2 ? "ঢাকা মেট্রো গ ২৭-" + std::to_string(1000 + i) : "DHAKA METRO GA " + std::to_string(i)},
              {"vehicle_class", i % 3 ? "car" : "motorbike"},
              {"price_paisa", 185000000 + i},
              {"days_in_stock", 400 - i % 400},
              {"bucket", i % 4 ? "90+" : "61-90"}};
}

void BM_VehicleStockAgingAppendPage100(benchmark::State &state) {
  registerBundledFonts();
  QTemporaryDir folder;
  test::LoopbackHttpServer server;
  // Every cursor is the offset of the page it asks for; there is always a next page.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/reports/stock-aging"), [](const test::LoopbackHttpRequest &request) {
    // A first request without a cursor gives an empty string, which toInt reads as 0, so it gets
    // units 0 to 29; cursor "30" gets 30 to 59.
    const int offset = request.query.queryItemValue(QStringLiteral("cursor")).toInt();
    Json items = Json::array();
    for (int i = 0; i < 30; ++i) items.push_back(agingUnit(offset + i));
    return test::LoopbackHttpResponse::json(
        200, Json{{"ok", true},
                  {"data", {{"buckets", {{"0-30", 10}, {"31-60", 20}, {"61-90", 30}, {"90+", 3000}}}, {"items", items}, {"next_cursor", std::to_string(offset + 30)}}}});
  });
  ApiClient::Config config;
  config.workerUrl = server.origin();
  config.slug = QStringLiteral("bench");
  config.store = std::make_shared<SecureStore>(folder.path());
  auto api = std::make_shared<ApiClient>(std::move(config));
  ProviderContainer container(std::vector<Override>{overrideWithValue(apiClientProvider, api)});
  // Declared after the container, the API client and the server, so the window and the tab it owns
  // are destroyed before what they use.
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1000, 900);
  auto *tab = new VehicleStockAgingTab(container, &window);
  window.setCentralWidget(tab);
  window.show();
  // Runs the event loop until the tab stops loading, as the reply arrives through events. After 5
  // seconds it returns without an error, so the caller has to check what was loaded.
  const auto settle = [&] {
    QElapsedTimer guard;
    guard.start();
    while (tab->isLoading() && guard.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  settle();
  // 3,000 units held before the measured pages.
  while (tab->units().size() < 3000) {
    tab->load(false);
    settle();
    // Without this, a tab that has no further page would keep the loop from ending.
    if (!tab->hasMore()) break;
  }
  // Clears pending deletions and paints the held rows now, so that the first sample does not pay
  // for them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window.repaint();
  std::vector<double> samples;
  for (auto _ : state) {
    const qsizetype before = tab->units().size();
    QElapsedTimer timer;
    timer.start();
    tab->load(false);
    settle();
    // settle() can return with layout requests still queued. They are delivered first because
    // repaint() paints at once, with whatever geometry the widgets have.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    samples.push_back(timer.nsecsElapsed() / 1e6);
    if (tab->units().size() != before + 30) state.SkipWithError("the page was not appended");
  }
  bench::reportTarget(state, "stock ageing page of 30 appended to 3,000", samples, 16);
  state.counters["rows_held"] = double(tab->units().size());
}
// The count is fixed because each iteration leaves 30 more rows in the tab: 20 of them take it
// from 3,000 to 3,600.
BENCHMARK(BM_VehicleStockAgingAppendPage100)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VehicleStockAgingCsv10000Rows(benchmark::State &state) {
  QList<VehicleStockAgingUnitDto> units;
  // Parsed before the timing starts, so a sample holds only the building of the CSV and its
  // encoding.
  for (int i = 0; i < 10000; ++i) units.append(VehicleStockAgingUnitDto::fromJson(agingUnit(i)));
  std::vector<double> samples;
  qsizetype size = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = csvBytes(buildVehicleStockAgingCsv(units));
    samples.push_back(timer.nsecsElapsed() / 1e6);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  bench::reportTarget(state, "stock ageing CSV of 10,000 rows", samples, 50);
  state.counters["bytes"] = double(size);
}
BENCHMARK(BM_VehicleStockAgingCsv10000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::vehicle_reports_bench
