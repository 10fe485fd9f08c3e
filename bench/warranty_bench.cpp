// The warranty screens' budgets: a claim with 200 timeline events from its answer to the first painted
// frame under 50 ms, and a filter change over 50 claim cards under one frame (16 ms), each the p95 over the
// runs. The answers come from a loopback server on this machine, so the time includes the two local round
// trips the screens make, as the shop's staff see it. The claim's first opening in the process also loads
// the fonts' faces and glyphs, makes the API client's first connection and the date formatter: it is the
// first opening a person meets, and one of the samples.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/warranty/warranty_screen_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::warranty_bench {

using Json = nlohmann::ordered_json;

[[maybe_unused]] QApplication *const kWarrantyBenchApplication = ::tavro::bench::benchApplication();

// The frame the staff see: the widgets a load laid into the shown window are shown one event-loop turn later
// and laid out after that, so those turns run before the window paints.
void paintSettledFrame(QWidget &window) {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  window.repaint();
}

// Whether a widget of that name is on screen in the painted frame (not hidden, not scrolled away).
bool showsNamed(QWidget &window, const QString &name) {
  for (QWidget *widget : window.findChildren<QWidget *>(name)) {
    if (widget->isVisible() && !widget->visibleRegion().isEmpty()) return true;
  }
  return false;
}

test::LoopbackHttpResponse okData(const Json &data) {
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

Json claim(int i, const char *status) {
  return Json{{"id", "c" + std::to_string(i)},
              {"claim_no", "WC-2026-" + std::to_string(1000 + i)},
              {"status", status},
              {"customer_name", i % 2 ? "মোঃ আব্দুর রহমান চৌধুরী" : "Nusrat Jahan"},
              {"imei", "356938035643809"},
              {"opened_at", "2026-12-09T05:00:00Z"},
              {"problem_description", "ডিসপ্লে ঝাপসা, টাচ মাঝে মাঝে কাজ করে না"}};
}

struct Bench {
  Bench() {
    registerBundledFonts();
    ApiClient::Config config;
    config.workerUrl = server.origin();
    config.slug = QStringLiteral("bench");
    config.store = std::make_shared<SecureStore>(folder.path());
    auto api = std::make_shared<ApiClient>(std::move(config));
    container = std::make_unique<ProviderContainer>(
        std::vector<Override>{overrideWithValue(apiClientProvider, api), overrideWithValue(isGadgetProvider, true)});
  }
  QTemporaryDir folder;
  test::LoopbackHttpServer server;
  std::unique_ptr<ProviderContainer> container;
};

void BM_WarrantyDetail200EventsToFirstPaint(benchmark::State &state) {
  Bench bench;
  Json events = Json::array();
  for (int i = 0; i < 200; ++i) {
    events.push_back(Json{{"id", "e" + std::to_string(i)}, {"from_status", "inspecting"}, {"to_status", "repairing"},
                          {"note", "Part ordered from the importer; বেঞ্চে পাঠানো হয়েছে"}, {"actor_role", "owner"},
                          {"at", "2026-12-10T05:00:00Z"}});
  }
  bench.server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty/c1"), okData(Json{{"claim", claim(1, "repairing")}, {"events", events}}));
  // The screen opened on the claim until its first frame is painted; returns the time taken, or a fault.
  const auto openClaim = [&](double &ms) -> const char * {
    QMainWindow window;
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(900, 1000);
    window.show();
    QElapsedTimer timer;
    timer.start();
    auto *screen = new WarrantyDetailScreen(*bench.container, nullptr, QStringLiteral("c1"), &window);
    window.setCentralWidget(screen);
    while (screen->isLoading() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    paintSettledFrame(window);
    ms = timer.nsecsElapsed() / 1e6;
    const char *fault = nullptr;
    if (!screen->detail() || screen->detail()->events.size() != 200) fault = "the claim did not load";
    else if (!showsNamed(window, QStringLiteral("warranty-timeline-row"))) fault = "the timeline was not painted";
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return fault;
  };
  double first = 0;
  if (const char *fault = openClaim(first)) {
    state.SkipWithError(fault);
    return;
  }
  std::vector<double> samples{first};
  for (auto _ : state) {
    double ms = 0;
    if (const char *fault = openClaim(ms)) {
      state.SkipWithError(fault);
      break;
    }
    samples.push_back(ms);
  }
  bench::reportTarget(state, "warranty claim of 200 events to its first frame", samples, 50);
}
BENCHMARK(BM_WarrantyDetail200EventsToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WarrantyListFilterChangeOver50Cards(benchmark::State &state) {
  Bench bench;
  Json items = Json::array();
  for (int i = 0; i < 50; ++i) items.push_back(claim(i, i % 3 ? "ready" : "repairing"));
  bench.server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(Json{{"items", items}}));
  bench.server.route(QStringLiteral("GET"), QStringLiteral("/api/warranty/summary"), okData(Json{{"counts", {{"ready", 33}}}, {"total", 50}}));
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new WarrantyScreen(*bench.container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  while (screen->isLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  std::vector<double> samples;
  bool ready = false;
  for (auto _ : state) {
    ready = !ready;
    // Each change lists other claims (numbers, names, statuses, missing devices and dates), as a real filter does:
    // cards kept across loads must take every new text, not find most of them unchanged.
    {
      Json other = Json::array();
      for (int i = 0; i < 50; ++i) {
        Json c = claim(i + (ready ? 500 : 0), (i + (ready ? 1 : 0)) % 3 ? "ready" : "repairing");
        c["id"] = "c" + std::to_string(i);
        if (ready && i % 2) c.erase("imei");
        if (ready && i % 3 == 0) c.erase("opened_at");
        if (ready) c["customer_name"] = i % 2 ? "Nusrat Jahan" : "মোঃ আব্দুর রহমান চৌধুরী";
        other.push_back(c);
      }
      bench.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"), okData(Json{{"items", other}}));
    }
    QElapsedTimer timer;
    timer.start();
    screen->setFilter(ready ? QStringLiteral("ready") : QStringLiteral("all"));
    while (screen->isLoading() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    paintSettledFrame(window);
    samples.push_back(timer.nsecsElapsed() / 1e6);
    if (screen->claims().size() != 50) state.SkipWithError("the cards did not load");
    if (!showsNamed(window, QStringLiteral("warranty-row-c0"))) state.SkipWithError("the cards were not painted");
  }
  bench::reportTarget(state, "warranty list filter changed over 50 cards", samples, 16);
}
BENCHMARK(BM_WarrantyListFilterChangeOver50Cards)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::warranty_bench
