// The buyback form's model search, one frame (16 ms) of work beside its debounce: a query typed, the pause
// passed, the three catalogues asked over loopback with their answers held, then timed from the answers'
// release to the matches applied, the list laid out and the form painted (p95 over the runs).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

namespace tavro::trade_in_model_search_bench {

[[maybe_unused]] QApplication *const kModelSearchBenchApplication = ::tavro::bench::benchApplication();

const char *const kPaths[] = {"/api/gadget-catalog/search", "/api/mobile-catalog/search", "/api/laptop-catalog/search"};
const char *const kQueries[] = {"galaxy", "pixel", "iphone", "redmi"};

// Eight devices of one catalogue for `query`, ids unique to the run so every answer lists new rows.
Json catalogueAnswer(const std::string &catalogue, const std::string &query, int run) {
  Json items = Json::array();
  for (int i = 0; i < 8; ++i) {
    const std::string id = catalogue.substr(0, 1) + std::to_string(run) + "_" + std::to_string(i);
    items.push_back(trade_in_test::catalogItem(id.c_str(), (query + " " + std::to_string(10 + i) + " Pro").c_str()));
  }
  return Json{{"items", items}};
}

void BM_TradeInModelSearchResultsApplied(benchmark::State &state) {
  trade_in_test::TradeInRig rig;
  TradeInIntakeScreen *form = rig.showForm();
  QLineEdit *model = rig.edit(QStringLiteral("tradein-model-field"));
  std::vector<double> samples;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string query = kQueries[run % std::size(kQueries)];
    const auto gate = test::LoopbackHttpGate::create();
    for (const char *path : kPaths) {
      test::LoopbackHttpResponse answer = trade_in_test::dataAnswer(catalogueAnswer(path + 5, query, run));
      answer.heldBy(gate);
      rig.server.enqueue(QStringLiteral("GET"), QString::fromLatin1(path), {answer});
    }
    int asked = 0;
    for (const char *path : kPaths) asked += rig.requestsTo(QString::fromLatin1(path));
    model->clear();
    rig.type(QStringLiteral("tradein-model-field"), QString::fromStdString(query));
    rig.advance(300);
    if (!rig.settleUntil([&] {
          int now = 0;
          for (const char *path : kPaths) now += rig.requestsTo(QString::fromLatin1(path));
          return now == asked + 3;
        })) {
      state.SkipWithError("the three catalogues were not asked");
      break;
    }
    const QString firstId = QString::fromStdString(std::string("g") + std::to_string(run) + "_0");
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    gate->release();
    while (!(form->catalogResults().size() == 8 && form->catalogResults().first().catalogProductId == firstId)) {
      if (timer.elapsed() > 10000) break;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    form->window()->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    state.PauseTiming();
    if (form->catalogResults().size() != 8 || !rig.visible(QStringLiteral("tradein-catalog-option-") + firstId)) {
      state.SkipWithError("the matches were not shown");
      break;
    }
    samples.push_back(ms);
    ++run;
    state.ResumeTiming();
  }
  bench::reportTarget(state, "buyback model search answers applied and painted", samples, 16);
}
BENCHMARK(BM_TradeInModelSearchResultsApplied)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace tavro::trade_in_model_search_bench
