// The daily register over a year: 365 day rows of all sixteen columns served by a loopback server.
// BM_DailyRegisterYear: from the page's creation (its request) to the first day cards painted in the window;
// reported as median and p95_ms, the target is under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_client.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/register_dashboards_p.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::daily_register_bench {

using test::LoopbackHttpResponse;


// Serves a fixed year of rows from a loopback server, then repeatedly creates the register page,
// pumps events until the card of the first day is visible, and paints the window. The route is
// registered before any page exists, so the first request already finds its answer. Each iteration
// ends by replacing the page with an empty widget and deleting it outside the timed part. If the
// card never turns up, the run is marked as failed and the loop ends.
void BM_DailyRegisterYear(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  test::LoopbackHttpServer server;
  Json rows = Json::array();
  for (int i = 0; i < 365; ++i) {
    // The rows run from 2025-03-12 to 2026-03-11. The amounts fit together: 900,000 + 10,000 + 500
    // gives the 910,500 collected, and taking off 30,000 and 2,050 leaves the cash movement of
    // 878,450, which the running cash adds up day by day.
    rows.push_back(Json{{"day", QDate(2025, 3, 12).addDays(i).toString(Qt::ISODate).toStdString()}, {"sales_gross_minor", 987'654 + i},
                        {"sales_collected_minor", 900'000}, {"due_given_minor", 87'654}, {"due_collected_minor", 10'000}, {"other_receipts_minor", 500},
                        {"total_collected_minor", 910'500}, {"purchases_minor", 40'000}, {"supplier_paid_minor", 30'000}, {"expenses_minor", 2'050},
                        {"refunds_minor", 700}, {"cash_movement_minor", 878'450}, {"cash_running_minor", 878'450 * (i + 1)}, {"sales_count", 123},
                        {"units_sold", 456}, {"new_customers", 3}, {"profit_minor", 123'456}});
  }
  // The totals are those of the 365 rows: 365 × 123 = 44,895 sales and 365 × 910,500 = 332,332,500
  // collected. A change to either daily figure or to the number of days has to be carried over
  // here.
  const LoopbackHttpResponse answer = LoopbackHttpResponse::json(
      200, Json{{"ok", true}, {"data", Json{{"rows", rows}, {"totals", Json{{"sales_count", 44'895}, {"total_collected_minor", 332'332'500}}}}}});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/daily-register"), answer);
  bench::ServerContainer reports(server.origin());
  QMainWindow window;
  bench::showThemedWindow(window, 900, 1100);
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *screen = new DailyRegisterScreen(reports.container, nullptr, &window);
    window.setCentralWidget(screen);
    QWidget *firstDay = nullptr;
    // The ten-second bound keeps a page that never loads from hanging the run. Each pass handles
    // events for at most about 5 ms, so the card is noticed soon after it appears.
    while (timer.elapsed() < 10'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      // Deferred deletes go first, so the lookup below does not return a widget that is already
      // waiting to be destroyed.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      firstDay = window.findChild<QWidget *>(QStringLiteral("register-day-2025-03-12"));
      if (firstDay && firstDay->isVisible()) break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (!firstDay) {
      // SkipWithError only marks the run as failed; the break is what leaves the loop.
      state.SkipWithError("the register did not show its first day");
      break;
    }
    state.PauseTiming();
    // The member goes with the page: the next page fetches the year anew.
    window.setCentralWidget(new QWidget);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    // setCentralWidget gives the old page to deleteLater(), so the page is really gone only once
    // this event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "daily register of a year to the first day cards", samples, 100);
}
BENCHMARK(BM_DailyRegisterYear)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::daily_register_bench
