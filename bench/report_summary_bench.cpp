// The reports home's summary over a loopback server.
//
// BM_ReportSummaryTenPages: the summary of a window with more than 2,000 completed sales, so ten pages of
// 200 are read one after another (each needing the cursor of the one before) beside the top sellers and
// the cash position; the pages added up and the summary made. Reported as p95_ms over the runs; the target
// is under 200 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_client.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/reports.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::report_summary_bench {

using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Times a full read of reportSummaryProvider against canned answers from a loopback server. The
// benchmark makes sure a Qt application object exists, registers the routes for the sales pages,
// the top sellers and the cash position, and then builds the container on the server's origin.
// Each round invalidates the provider, waits for a new summary and adds one sample; the samples go
// to reportTarget after the loop.
QCoreApplication &benchApplication() {
  // Qt keeps a reference to argc and uses argv for as long as the application lives, so these are
  // static and not locals.
  static int argc = 1;
  static char name[] = "report_summary_bench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *app = [] {
    // Qt allows one application object per process, so one that already exists is taken over.
    QCoreApplication *made = QCoreApplication::instance();
    if (!made) made = new QCoreApplication(argc, argv);
    return made;
  }();
  return *app;
}

LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

void BM_ReportSummaryTenPages(benchmark::State &state) {
  benchApplication();
  test::LoopbackHttpServer server;
  std::vector<LoopbackHttpResponse> pages;
  for (int page = 0; page < 10; ++page) {
    Json items = Json::array();
    for (int i = 0; i < 200; ++i) {
      items.push_back(Json{{"id", "sale_" + std::to_string(page * 200 + i)}, {"sale_no", "S-" + std::to_string(30000 + page * 200 + i)},
                           {"status", "completed"}, {"total_minor", 25'000 + i * 37}, {"customer_name", "Rahima Khatun"},
                           {"created_at", "2025-06-10T08:00:00.000Z"}, {"primary_payment_method", "cash"}});
    }
    // Even the tenth page says there is more and names c10, so the reader has to stop by its own
    // limit: an eleventh page would push the count past 2,000.
    pages.push_back(okData(Json{{"items", items}, {"has_more", true}, {"next_cursor", "c" + std::to_string(page + 1)}}));
  }
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), [pages](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    // No cursor gives index 0 and c3 gives index 3, the fourth page. The index is held to 9, so
    // c10 repeats the last page instead of running past the vector.
    return pages[std::min<std::size_t>(cursor.isEmpty() ? 0 : cursor.mid(1).toUInt(), pages.size() - 1)];
  });
  Json sellers = Json::array();
  for (int i = 0; i < 5; ++i) sellers.push_back(Json{{"brand_name", "Brand " + std::to_string(i)}, {"units_sold", 40 - i}, {"revenue_paisa", 90'000}});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"), okData(Json{{"items", sellers}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"),
               okData(Json{{"totals", Json{{"by_method", Json{{"cash", 700}, {"bkash", 200}, {"card", 100}}}}}}));

  bench::ServerContainer reports(server.origin());
  ProviderContainer &container = reports.container;
  std::vector<double> samples;
  for (auto _ : state) {
    // Invalidated before the timer starts, so that the read below has to make the summary anew and
    // not return the one of the round before.
    container.invalidate(reportSummaryProvider);
    QElapsedTimer timer;
    timer.start();
    const ReportSummary summary = test::awaitTask(readFuture(container, reportSummaryProvider(ReportsRange::thisMonth)));
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    benchmark::DoNotOptimize(summary.totalPaisa);
    if (summary.transactionCount != 2000) state.SkipWithError("the ten pages were not all read");
  }
  bench::reportTarget(state, "report summary of ten pages of 200 sales", samples, 200);
}
BENCHMARK(BM_ReportSummaryTenPages)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::report_summary_bench
