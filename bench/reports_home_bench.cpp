// The reports home over a busy week: 2,000 completed sales served by a loopback server in ten pages of 200
// (each page asked with the cursor of the one before) beside the top sellers and the cash position.
// BM_ReportsHomeBusyWeek: from the page's creation (its first request) to its key figures painted in the
// window; reported as p95_ms, the target is under 250 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_client.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/reports/reports_screen_p.h"
#include "tavrolinde_mobile/src/state/reports.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tests/support/loopback_http_server.h"

namespace tavro::reports_home_bench {

using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;


// Times the real reports page from its construction to a grabbed picture of the window, with a
// loopback server answering its requests. The server, the container and the window are made once
// and shared by the rounds; the page is new in each. A round pumps events by hand until the sales
// card shows, takes its sample, checks the card's figure and then removes the page with the clock
// paused, so that the next round starts from an empty window.
LoopbackHttpResponse okData(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

void BM_ReportsHomeBusyWeek(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  registerBundledFonts();
  // Set on the shared flags before the first page is made, so that every round runs under the same
  // setting.
  AccessibilityFlags::instance().setReducedMotion(true);
  test::LoopbackHttpServer server;
  std::vector<LoopbackHttpResponse> pages;
  for (int page = 0; page < 10; ++page) {
    Json items = Json::array();
    for (int i = 0; i < 200; ++i) {
      items.push_back(Json{{"id", "sale_" + std::to_string(page * 200 + i)}, {"sale_no", "S-" + std::to_string(30000 + page * 200 + i)},
                           {"status", "completed"}, {"total_minor", 25'000 + i * 37}, {"customer_name", "রহিমা খাতুন"},
                           {"created_at", "2026-03-10T08:00:00.000Z"}, {"primary_payment_method", "cash"}});
    }
    // Pages 0 to 8 carry the cursors c1 to c9; page 9 says there is no more and carries none,
    // which ends the chain at 2,000 sales.
    const bool last = page == 9;
    Json body = Json{{"items", items}, {"has_more", !last}};
    if (!last) body["next_cursor"] = "c" + std::to_string(page + 1);
    pages.push_back(okData(body));
  }
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), [pages](const LoopbackHttpRequest &request) {
    const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
    return pages[std::min<std::size_t>(cursor.isEmpty() ? 0 : cursor.mid(1).toUInt(), pages.size() - 1)];
  });
  Json sellers = Json::array();
  for (int i = 0; i < 5; ++i) {
    sellers.push_back(Json{{"brand_name", "নাপা এক্সট্রা " + std::to_string(i)}, {"generic_name", "Paracetamol"}, {"units_sold", 40 - i},
                           {"revenue_paisa", 90'000}});
  }
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"), okData(Json{{"items", sellers}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"),
               okData(Json{{"totals", Json{{"by_method", Json{{"cash", 700}, {"bkash", 200}, {"card", 100}}}}}}));

  bench::ServerContainer reports(server.origin());
  // Declared after the container, so destroyed before it: a page still in the window, as after the
  // break below, goes while the container it was given is alive.
  QMainWindow window;
  bench::showThemedWindow(window, 1100, 1200);
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *screen = new ReportsScreen(reports.container, nullptr, &window);
    window.setCentralWidget(screen);
    KpiCard *sales = nullptr;
    // The wait ends after ten seconds at the latest, so a page that never shows its card fails the
    // check below instead of hanging the run.
    while (timer.elapsed() < 10'000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      // A plain processEvents call leaves deleteLater objects waiting, so their deletion is asked
      // for by type. The card is looked up again after it, so the pointer is never one kept from
      // before a deletion.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      sales = dynamic_cast<KpiCard *>(window.findChild<QWidget *>(QStringLiteral("reports-kpi-sales")));
      if (sales && sales->isVisible()) break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The grab paints the window at once into a pixmap, which puts the painting inside the sample.
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (!sales || sales->setup().value != QStringLiteral("2000")) {
      state.SkipWithError("the ten pages were not all read");
      break;
    }
    state.PauseTiming();
    // The member goes with the page: the next page fetches the week anew.
    window.setCentralWidget(new QWidget);
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    // setCentralWidget only schedules the old page for deletion. It is destroyed here, or it would
    // still be alive when the next round starts its timer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "reports home over a busy week to its key figures painted", samples, 250);
}
BENCHMARK(BM_ReportsHomeBusyWeek)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::reports_home_bench
