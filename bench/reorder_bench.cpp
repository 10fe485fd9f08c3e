// The reorder suggestions on the real widgets offscreen against a loopback server.
//
// BM_ReorderFirstFrame: 50 supplier groups of 40 lines each, already answered, from building the screen to
// its first laid-out and painted frame; the target is under 50 ms.
// BM_ReorderStepperPress: a press of one line's plus button (only its card changes) to the painted frame;
// the target is a frame, 16 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

namespace tavro::reorder_bench {

using purchase_paper_test::Json;
using purchase_paper_test::PaperRig;

[[maybe_unused]] QApplication *const kReorderBenchApplication = ::tavro::bench::benchApplication();

Json reorderBenchAnswer() {
  Json groups = Json::array();
  for (int g = 0; g < 50; ++g) {
    Json lines = Json::array();
    for (int n = 0; n < 40; ++n) {
      const std::string id = "prd_" + std::to_string(g) + "_" + std::to_string(n);
      lines.push_back(Json{{"product_id", id}, {"name", "Napa Extend 665 mg " + std::to_string(n)}, {"sku", "SKU-" + id}, {"on_hand", n},
                           {"in_transit_qty", n % 5 == 0 ? 12 : 0}, {"reorder_level", 60}, {"pack_size", 10}, {"days_of_stock", 1.5 + n},
                           {"suggested_qty", n % 7 == 0 ? 0 : 30 + n}});
    }
    groups.push_back(Json{{"supplier_id", "sup_" + std::to_string(g)}, {"supplier_name", "Supplier " + std::to_string(g)}, {"line_count", 40},
                          {"lines", std::move(lines)}});
  }
  return Json{{"ok", true}, {"data", Json{{"groups", std::move(groups)}, {"params", Json::object()}}}};
}

struct ReorderBenchShop {
  ReorderBenchShop() {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reorder-suggestions"), test::LoopbackHttpResponse::json(200, reorderBenchAnswer()));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", Json::array()}}}}));
    // Kept loaded while the screens come and go, as a refresh of the open screen would find it.
    keep = rig.container->listen(reorderSuggestionsProvider(ReorderQuery{}), [](const auto &, const auto &) {}, false);
    test::awaitTask(rig.container->future(reorderSuggestionsProvider(ReorderQuery{})));
  }
  PaperRig rig;
  ProviderSubscription keep;
};

void BM_ReorderFirstFrame(benchmark::State &state) {
  ReorderBenchShop shop;
  std::vector<double> samples;
  for (auto _ : state) {
    QMainWindow *window = shop.rig.openWindow({900, 900});
    QElapsedTimer timer;
    timer.start();
    window->setCentralWidget(new ReorderSuggestionsScreen(*shop.rig.container, shop.rig.router.get(), window));
    window->show();
    window->grab();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    shop.rig.closeWindow();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "reorder suggestions of 50 groups to the first frame", samples, 50);
}
BENCHMARK(BM_ReorderFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_ReorderStepperPress(benchmark::State &state) {
  ReorderBenchShop shop;
  shop.rig.show([&](QWidget *parent) { return new ReorderSuggestionsScreen(*shop.rig.container, shop.rig.router.get(), parent); }, {900, 900});
  auto *plus = shop.rig.visible<QToolButton>(QStringLiteral("reorder-qty-plus-prd_0_1"));
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(plus, Qt::LeftButton);
    plus->window()->grab();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "reorder stepper press", samples, 16);
}
BENCHMARK(BM_ReorderStepperPress)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::reorder_bench
