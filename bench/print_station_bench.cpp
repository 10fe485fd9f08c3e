// One print-station tick at a busy counter: five queued 40-line Bengali receipts of two copies each, fetched
// from a loopback print queue, rendered with the canvas renderer, printed to a loopback raw-TCP printer and
// acknowledged. BM_PrintStationTickFiveBengaliJobs: from the tick's start to the last acknowledgement; the
// target is under 100 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "bench/bench_stats.h"
#include "bench/bench_application.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/lan_thermal_printer.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tests/support/fake_clock.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/loopback_raw_printer.h"

namespace tavro::print_station_bench {

[[maybe_unused]] QApplication *const kPrintStationBenchApplication = ::tavro::bench::benchApplication();

Json benchStationJob(int index) {
  Json lines = Json::array();
  for (int i = 0; i < 40; ++i) lines.push_back("নাপা এক্সট্রা ৫০০ মি.গ্রা. x২   ৳ " + std::to_string(120 + i) + ".০০");
  return Json{{"id", "pj_" + std::to_string(index)}, {"copies", 2}, {"doc", {{"width", "80mm"}, {"lines", lines}}}};
}

void BM_PrintStationTickFiveBengaliJobs(benchmark::State &state) {
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  QTemporaryDir folder;
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  test::LoopbackHttpServer server;
  test::LoopbackRawPrinter raw;
  server.route(QStringLiteral("GET"), QStringLiteral("/api/print-jobs/next"),
               test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"job", nullptr}}}}));
  ApiClient::Config config;
  config.workerUrl = server.origin();
  config.slug = QStringLiteral("bench");
  config.store = std::make_shared<SecureStore>(folder.path());
  config.timers = &timers;
  auto api = std::make_shared<ApiClient>(std::move(config));
  // The printer's socket waits poll on their timers, which fake time would never move: it gets real ones.
  SystemTimerFactory socketTimers;
  auto printer = std::make_shared<LanThermalPrinter>(QStringLiteral("127.0.0.1"), raw.port(), socketTimers);
  qint64 printed = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 5; ++i) {
      server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/print-jobs/next"),
                     test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"job", benchStationJob(i)}}}}));
    }
    auto service = std::make_shared<PrintStationService>(
        api, [printer] { return std::static_pointer_cast<Printer>(printer); }, QStringLiteral("brn_bench"),
        QStringLiteral("Bench Pharmacy"), [](const PrintStationStatus &) {}, [] { return openStationDrawer(nullptr); }, &clock,
        &timers);
    state.ResumeTiming();
    bench::SampleTimer timed(samples);
    service->start();
    while (service->polling()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    timed.stop();
    state.PauseTiming();
    printed += service->status().jobsPrintedThisSession;
    service->dispose();
    state.ResumeTiming();
  }
  state.counters["jobs_per_tick"] = benchmark::Counter(double(printed) / double(state.iterations()));
  bench::reportTarget(state, "print station tick of five 40-line Bengali receipts", samples, 100);
}
BENCHMARK(BM_PrintStationTickFiveBengaliJobs)->Unit(benchmark::kMillisecond);

}  // namespace tavro::print_station_bench
