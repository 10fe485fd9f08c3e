// The sales list's budgets, measured on the real screen offscreen:
//   BM_SalesFirstPagePainted    a first page of 50 from the answer's JSON to painted rows (budget 50 ms);
//   BM_SalesRangeChipRebuild    with 5,000 sales loaded, a day-range chip tapped: the filters, the summary
//                               and the rows near the viewport rebuilt and laid out (budget 16 ms);
//   BM_SalesScrollOnePage       with 5,000 sales loaded, the list scrolled by one viewport and painted
//                               (budget 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_screen_p.h"
#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::sales_history_bench {

// Nothing reads this pointer. Its initialiser is what matters: it runs at program start-up, so the
// QApplication exists before a benchmark builds its first widget, and Qt aborts on a widget made
// without one.
[[maybe_unused]] QApplication *const kSalesBenchApplication = ::tavro::bench::benchApplication();

// A controller whose state the benchmark sets, as an answer from the server would.
class BenchSalesController final : public SalesHistoryController {
 public:
  BenchSalesController() : SalesHistoryController(nullptr) {}
  void put(SalesHistoryState state) { setState(std::move(state)); }
};

// The periods 7, 11, 13, 3 and 4 share no factor, so the row kinds mix: sale 0 has them all at
// once, and that would recur only at sale 12,012. Ages step back by six days over the count, in
// whole seconds: 10,368 s for 50 sales, 103 s for 5,000. The oldest of 5,000 is therefore 4,999 *
// 103 = 514,897 s old, just under six days.
Json salesAnswer(int count, qint64 nowSeconds) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) {
    Json sale = Json::object();
    sale["id"] = "sal_" + std::to_string(100000 + i);
    sale["sale_no"] = "S-" + std::to_string(100000 + i);
    sale["total_minor"] = 12'550 + i;
    sale["refunded_amount_minor"] = i % 7 == 0 ? 2'000 : 0;
    sale["on_account_minor"] = i % 11 == 0 ? 5'000 : 0;
    sale["status"] = i % 13 == 0 ? "voided" : "completed";
    sale["customer_id"] = i % 3 == 0 ? Json("cus_1") : Json(nullptr);
    // Spread over the last seven days, newest first.
    sale["created_at"] = nowSeconds - qint64(i) * (6 * 24 * 3600 / std::max(1, count));
    sale["primary_payment_method"] = i % 4 == 0 ? "bkash" : "cash";
    items.push_back(sale);
  }
  Json data = Json::object();
  data["items"] = items;
  data["next_cursor"] = "next";
  data["has_more"] = true;
  return data;
}

class SalesBenchRig {
 public:
  SalesBenchRig() {
    registerBundledFonts();
    // The provider's factory fills this slot when the provider is first read. The container keeps
    // the controller itself; the slot and controller_ only point at it.
    auto holder = std::make_shared<BenchSalesController *>(nullptr);
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWith(salesHistoryControllerProvider, [holder](Ref &) -> std::shared_ptr<SalesHistoryController> {
          auto controller = std::make_shared<BenchSalesController>();
          *holder = controller.get();
          return controller;
        }),
    });
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.resize(900, 760);
    screen_ = new SalesHistoryScreen(*container_, nullptr, &window_);
    window_.setCentralWidget(screen_);
    window_.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // Read only after the screen has been built and its events run, since the slot is null until
    // the factory has been called. load() and clear() need it set.
    controller_ = *holder;
  }

  // Parsing is part of the call, so a benchmark that times load() times the JSON walk too. The
  // state is built anew, so nothing from the previous load survives.
  void load(const Json &answer) {
    const SalesPage page = parseSalesPage(answer);
    SalesHistoryState state;
    state.items = page.items;
    state.loaded = true;
    state.nextCursor = page.nextCursor;
    state.hasMore = page.hasMore;
    controller_->put(std::move(state));
  }
  void clear() { controller_->put(SalesHistoryState{}); }
  // grab() renders the whole window into a pixmap before it returns, so the cost of painting falls
  // inside the caller's timing instead of waiting for a paint event.
  void paint() { benchmark::DoNotOptimize(window_.grab()); }
  // What the next frame does before it paints: pending layouts and the moves and resizes they cause.
  void layOut() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }
  // Finds the chip by object name on each call. Callers click the result directly, so the key must
  // name a chip that the screen has already built.
  QToolButton *chip(const char *key) { return window_.findChild<QToolButton *>(QString::fromLatin1(key)); }
  QScrollBar *bar() { return window_.findChild<QScrollArea *>(QStringLiteral("sales-list"))->verticalScrollBar(); }
  QWidget *viewport() { return window_.findChild<QScrollArea *>(QStringLiteral("sales-list"))->viewport(); }
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

 private:
  // Declared before window_ so that it is destroyed after it: the window deletes the screen, which
  // was built on a reference to this container.
  std::unique_ptr<ProviderContainer> container_;
  QMainWindow window_;
  SalesHistoryScreen *screen_ = nullptr;
  BenchSalesController *controller_ = nullptr;
};

qint64 benchNowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

void BM_SalesFirstPagePainted(benchmark::State &state) {
  SalesBenchRig rig;
  const Json answer = salesAnswer(50, benchNowSeconds());
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the list and letting that settle is untimed, so each sample starts from a screen
    // with no sales instead of replacing 50 rows with the same 50.
    rig.clear();
    rig.settle();
    state.ResumeTiming();
    // There is no stop() here: the sample runs to the end of the scope and so takes in both the
    // load and the paint.
    bench::SampleTimer timed(samples);
    rig.load(answer);
    rig.paint();
  }
  bench::reportTarget(state, "sales first page of 50 painted", samples, 50);
}
BENCHMARK(BM_SalesFirstPagePainted)->Unit(benchmark::kMillisecond);

void BM_SalesRangeChipRebuild(benchmark::State &state) {
  SalesBenchRig rig;
  rig.load(salesAnswer(5000, benchNowSeconds()));
  rig.settle();
  bool wide = false;
  std::vector<double> samples;
  for (auto _ : state) {
    // The first click picks the seven-day range and later ones alternate, so no run rebuilds the
    // range just shown. The samples mix a large and a small result: at 103 s apart, one day holds
    // at most 839 of the 5,000 sales.
    wide = !wide;
    bench::SampleTimer timed(samples);
    rig.chip(wide ? "sales-range-last7d" : "sales-range-today")->click();
    rig.layOut();
    // Stopped before settle(), which would add painting and other queued work to a figure meant
    // for the rebuild and layout alone.
    timed.stop();
    state.PauseTiming();
    rig.settle();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "sales range chip over 5,000 sales", samples, 16);
}
BENCHMARK(BM_SalesRangeChipRebuild)->Unit(benchmark::kMillisecond);

void BM_SalesScrollOnePage(benchmark::State &state) {
  SalesBenchRig rig;
  rig.load(salesAnswer(5000, benchNowSeconds()));
  // The wide range keeps all 5,000 sales in the list, as the oldest is under six days old.
  rig.chip("sales-range-last7d")->click();
  rig.settle();
  QScrollBar *bar = rig.bar();
  const int page = rig.viewport()->height();
  std::vector<double> samples;
  for (auto _ : state) {
    int next = bar->value() + page;
    // Goes back to the top before the list runs out, so setValue() is never cut short at the
    // maximum and each sample moves a full page. With a page of 600 and a maximum of 100,000, a
    // step from 99,000 would reach 99,600, so the bar returns to 0 untimed and the timed step goes
    // to 600.
    if (next >= bar->maximum() - 400) {
      state.PauseTiming();
      bar->setValue(0);
      rig.settle();
      state.ResumeTiming();
      next = page;
    }
    bench::SampleTimer timed(samples);
    bar->setValue(next);
    rig.paint();
    timed.stop();
    state.PauseTiming();
    rig.settle();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "sales scrolled by one page over 5,000", samples, 16);
}
BENCHMARK(BM_SalesScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace tavro::sales_history_bench
