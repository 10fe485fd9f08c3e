// The IMEI checker's budgets, one frame (16 ms) each: a further page of 20 orders appended to a check history
// that already shows 2,000 rows when it is scrolled to their end (the scroll asks for the page; its rows built,
// the list laid out and the frame painted), and a provider report of 300 entries laid out as the result tree and its first screenful
// painted (p95 over the runs, the process's first report included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_history_screens_p.h"
#include "tavrolinde_mobile/src/screens/imei_checker/imei_result_card_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::imei_checker_bench {

[[maybe_unused]] QApplication *const kImeiBenchApplication = ::tavro::bench::benchApplication();

// The turns of the event loop in which widgets laid into a shown window are shown and laid out.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

ImeiCheckOrderPage ordersPage(int first, int count) {
  ImeiCheckOrderPage page;
  for (int i = first; i < first + count; ++i) {
    ImeiCheckOrderSummary order;
    order.id = QStringLiteral("imo_%1").arg(i);
    order.serviceName = i % 2 ? QStringLiteral("স্যামসাং ওয়ারেন্টি ও নক্স যাচাই") : QStringLiteral("Apple Carrier + SIM-Lock");
    order.imei = QStringLiteral("490154203237518");
    order.tenantPriceMinor = 15000 + i;
    order.paymentStatus = ImeiPaymentStatus::paid;
    order.checkStatus = i % 3 ? ImeiCheckStatus::success : ImeiCheckStatus::failed;
    order.createdAt = 1765700000 - i * 600;
    page.items.append(order);
  }
  page.nextCursor = QString::number(first + count);
  page.hasMore = true;
  return page;
}

// The history's controller over pages made in memory: the first of 2,000 rows, then 20 a page.
std::unique_ptr<ProviderContainer> benchContainer() {
  auto client = std::make_shared<ImeiCheckerClient>(nullptr);
  return std::make_unique<ProviderContainer>(std::vector<Override>{
      overrideWithValue(isGadgetProvider, true),
      overrideWith(imeiCheckerHistoryProvider, [client](Ref &) {
        return std::make_shared<ImeiCheckerHistoryController>(
            client, [](ImeiCheckerClient &, std::optional<QString> cursor) -> QCoro::Task<Result<ImeiCheckOrderPage, ImeiCheckerError>> {
              const int from = cursor ? cursor->toInt() : 0;
              co_return Ok(ordersPage(from, cursor ? 20 : 2000));
            });
      }),
  });
}

void BM_ImeiHistoryAppendPageTo2000Rows(benchmark::State &state) {
  registerBundledFonts();
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    auto container = benchContainer();
    QMainWindow window;
    // The rows paint with the theme's colours, as in the program.
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(900, 760);
    auto *screen = new ImeiCheckerHistoryScreen(*container, nullptr, &window);
    window.setCentralWidget(screen);
    window.show();
    auto &controller = container->notifier(imeiCheckerHistoryProvider);
    {
      QCoro::Task<void> first = controller.refresh();
      QCoreApplication::processEvents();
    }
    settle();
    // The list scrolled to just short of where a further page is asked for; the timed scroll to its end asks.
    QScrollBar *bar = screen->list()->verticalScrollBar();
    bar->setValue(bar->maximum() - ImeiHistoryScreenBase::kNearEnd - 1);
    settle();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->maximum());
    // The page's rows shown and laid out, and the frame painted.
    settle();
    window.repaint();
    samples.push_back(timer.nsecsElapsed() / 1e6);
    state.PauseTiming();
    const char *fault = nullptr;
    auto *appended = screen->findChild<QWidget *>(QStringLiteral("imei-order-imo_2000"));
    if (screen->rowCount() != 2020) {
      fault = "the page was not appended";
    } else if (!appended || !appended->isVisible() || appended->visibleRegion().isEmpty()) {
      fault = "the page was not painted";
    }
    window.close();
    delete screen;
    container.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (fault) {
      state.SkipWithError(fault);
      break;
    }
    state.ResumeTiming();
  }
  bench::reportTarget(state, "IMEI check history, a page of 20 appended to 2,000 rows", samples, 16);
}
BENCHMARK(BM_ImeiHistoryAppendPageTo2000Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

Json report300() {
  Json report = Json::object();
  for (int i = 0; i < 300; ++i) {
    const std::string key = "field_" + std::to_string(i);
    if (i % 10 == 0) {
      report[key] = Json{{"status", "ok"}, {"locked", i % 20 == 0}};
    } else if (i % 7 == 0) {
      report[key] = "Status: <font color=\"green\">Clean</font><br>Checked at the provider<br/>নিবন্ধিত";
    } else {
      report[key] = "Value number " + std::to_string(i) + " of the provider's report";
    }
  }
  return report;
}

void BM_ImeiResultTree300Entries(benchmark::State &state) {
  registerBundledFonts();
  const Json report = report300();
  std::vector<double> samples;
  QWidget host;
  // The texts take the theme's colours, as in the program.
  applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  host.resize(900, 760);
  host.show();
  // Shown on the screen before the first run: a window not yet exposed paints nothing, and its runs would
  // time a report laid out but never drawn.
  settle();
  if (!host.windowHandle() || !host.windowHandle()->isExposed()) {
    state.SkipWithError("the window was not shown");
    return;
  }
  // The report laid out and its first screenful painted: a tree laid out but never drawn is not what the
  // staff wait for. Returns the time taken, or -1 when the report was not laid out.
  const auto showReport = [&] {
    // The report arrives in the checker's page, already shown at its size: the scroll area it goes into is
    // laid out before the timing starts (one made and shown with it would first ask the tree its height at
    // the default width of a widget never shown).
    auto *scroll = new QScrollArea(&host);
    scroll->resize(900, 760);
    scroll->setWidgetResizable(true);
    scroll->show();
    settle();
    QElapsedTimer timer;
    timer.start();
    scroll->setWidget(new ImeiResultTree(report, 0, /*bengali=*/false));
    scroll->widget()->adjustSize();
    scroll->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool laidOut = scroll->widget()->height() >= 300 * 16;
    delete scroll;
    return laidOut ? ms : -1;
  };
  // The process's first report also loads the fonts and measures their first letters: it is the first
  // report a person meets, and one of the samples.
  if (const double first = showReport(); first >= 0) {
    samples.push_back(first);
  } else {
    state.SkipWithError("the report was not laid out");
    return;
  }
  for (auto _ : state) {
    const double ms = showReport();
    if (ms < 0) {
      state.SkipWithError("the report was not laid out");
      break;
    }
    samples.push_back(ms);
  }
  bench::reportTarget(state, "IMEI provider report of 300 entries laid out and painted", samples, 16);
}
BENCHMARK(BM_ImeiResultTree300Entries)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::imei_checker_bench
