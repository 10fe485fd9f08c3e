// The landing page's budgets, over a live day of 10 top sellers, 20 cashiers and 8 payment methods.
// BM_TodayFirstPaint: the page built, shown and painted once from figures already at hand; reported as
// p95_ms, the target is under 50 ms.
// BM_TodayBranchChange: a new branch choice, the figures answered at once, the sections rebuilt and the
// window painted; reported as p95_ms, the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/today/today_screen_p.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::today_screen_bench {

// Builds one fixed day of figures, feeds it to the page through overridden providers and times the
// page in an 1100 by 900 window. Each benchmark collects its own milliseconds, because a
// percentile needs the single runs and not the framework's mean. Between samples the clock is
// paused and settle() drains the queue, so leftovers of one run are not charged to the next. The
// container is declared before the window, so the window and the page that refers to the container
// are destroyed first; keep that order. The pointer below has benchApplication() called at static
// initialisation, ahead of the widgets.
[[maybe_unused]] QApplication *const kTodayBenchApplication = ::tavro::bench::benchApplication();

TodayMetrics liveDay() {
  TodayMetrics day;
  day.sales = {987'654'321, 4'712, 0.0};
  day.cash.totalMinor = 42'250'000;
  day.lowStockCount = 17;
  day.expiringSoonCount = 12;
  day.pendingRx = 3;
  day.shiftOpen = true;
  day.profitTodayMinor = 18'425'000;
  // The subtractions keep the ten rows distinct and falling: the first number runs from 120 to
  // 111, the second from 1,250,000 to 1,241,000.
  for (int i = 0; i < 10; ++i) {
    day.topSellers.append(TopSeller{QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. %1").arg(i), QStringLiteral("Paracetamol"), 120 - i, 1'250'000 - i * 1000});
  }
  for (int i = 0; i < 20; ++i) {
    day.topCashiers.append(TopCashier{QStringLiteral("usr_%1").arg(i), QStringLiteral("মোহাম্মদ আব্দুর রহমান %1").arg(i), 98'500'000 - i, 40 - i, i % 3});
  }
  MoneyToday money;
  money.methods = {QStringLiteral("cash"), QStringLiteral("bkash"), QStringLiteral("nagad"), QStringLiteral("card"),
                   QStringLiteral("bank"), QStringLiteral("on_account"), QStringLiteral("rocket"), QStringLiteral("upay")};
  money.creditMethods = {QStringLiteral("on_account")};
  // Eight methods at 150,000 make 1,200,000; without on_account, the one credit method, 1,050,000
  // is left, which is receivedMinor below. Change a method or the amount and that figure has to
  // follow.
  for (const QString &method : money.methods) money.amountByMethod.insert(method, 150'000);
  money.receivedMinor = 1'050'000;
  money.expensesMinor = 85'000;
  money.expenseCount = 3;
  money.duesOutstandingMinor = 1'250'050;
  money.customersWithDues = 9;
  day.moneyToday = money;
  return day;
}

std::unique_ptr<ProviderContainer> benchContainer() {
  const TodayMetrics day = liveDay();
  return std::make_unique<ProviderContainer>(std::vector<Override>{
      overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
      overrideWith(todayMetricsProvider, [day](Ref ref) -> QCoro::Task<TodayMetrics> {
        // Each run halves a fresh copy, so the halving does not build up over repeated choices.
        // Watching the filter is what makes a later set() of it run this again; a chosen branch
        // gets 987,654,321 / 2 = 493,827,160 by integer division, and the other figures stay the
        // same.
        TodayMetrics answer = day;
        // Each branch its own figures, at once.
        if (ref.watch(todayBranchFilterProvider)) answer.sales.totalMinor /= 2;
        co_return answer;
      })});
}

void settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  // processEvents() called outside a running event loop leaves deleteLater() requests waiting, so
  // they are delivered by hand; otherwise replaced widgets would pile up from run to run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_TodayFirstPaint(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  std::unique_ptr<ProviderContainer> container = benchContainer();
  // Listening and settling before the loop gets the figures computed ahead of the first sample;
  // the subscription stays open until every page has been timed.
  ProviderSubscription held = container->listen(todayMetricsProvider, [](const auto &, const auto &) {});
  settle();
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  window.show();
  settle();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *screen = new TodayScreen(*container, nullptr, &window);
    // The window takes ownership of the new page and schedules the previous one for deletion,
    // which the settle() in the paused part carries out.
    window.setCentralWidget(screen);
    // Only pending layout requests are delivered here, so the page has its geometry before grab()
    // renders the window synchronously into a pixmap.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "today page first paint", samples, 50);
  held.close();
}
BENCHMARK(BM_TodayFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_TodayBranchChange(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  std::unique_ptr<ProviderContainer> container = benchContainer();
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1100, 900);
  auto *screen = new TodayScreen(*container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  settle();
  std::vector<double> samples;
  int turn = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // Odd turns choose brn_b and even turns clear the choice, so each set() is a real change;
    // setting the same value twice could leave nothing to rebuild.
    container->set(todayBranchFilterProvider, (++turn % 2) ? std::optional<QString>(QStringLiteral("brn_b")) : std::nullopt);
    // These passes belong to the sample: work that the change posts to the event loop has to run
    // before the window is grabbed, or the old figures would be painted.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    settle();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "today page branch change", samples, 16);
}
BENCHMARK(BM_TodayBranchChange)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::today_screen_bench
