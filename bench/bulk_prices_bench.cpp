// The bulk price editor with 10,000 products loaded, real widgets offscreen and a loopback server.
//
// BM_BulkPricesStageAndRepaint: one edit staged on a product in view and the list painted again (the cards
// in view refreshed, the save bar recounted). The target is under 16 ms.
//
// BM_BulkPricesSaveRound: one save of the next 500 of 10,000 staged edits: the request body, the PATCH, the
// outcomes applied to the staged edits and the reload of the first page. The target is under 250 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/bench_stats.h"
#include "bench/bench_application.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_prices_screen_p.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

namespace tavro::bulk_prices_bench {

using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

[[maybe_unused]] QApplication *const kBulkPricesBenchApplication = ::tavro::bench::benchApplication();

QString productId(int n) { return QStringLiteral("p%1").arg(n, 5, 10, QLatin1Char('0')); }

struct Editor {
  receiving_test::ReceivingRig rig;
  BulkPricesScreen *screen = nullptr;
  // The list is loaded whole once; a real server's pages of 30 answer the reloads after a save.
  bool wholeList = true;

  Editor() {
    Json items = Json::array();
    for (int n = 0; n < 10000; ++n) {
      items.push_back(Json{{"id", productId(n).toStdString()}, {"sku", "SKU-" + std::to_string(n)}, {"name", "Product " + std::to_string(n)},
                           {"unit_price_minor", 10000 + n}, {"stock_on_hand", n % 40}, {"avg_unit_cost_minor", 8000},
                           {"margin_bps", 2000}, {"listed", true}, {"status", "active"}});
    }
    Json firstPage = Json::array();
    for (int n = 0; n < 30; ++n) firstPage.push_back(items[n]);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/bulk-prices"), [this, items, firstPage](const LoopbackHttpRequest &) {
      return LoopbackHttpResponse::json(
          200, Json{{"ok", true},
                    {"data", {{"items", wholeList ? items : firstPage}, {"can_view_cost", true}, {"has_more", !wholeList}, {"next_cursor", "30"}}}});
    });
    rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/products/bulk-prices"), [](const LoopbackHttpRequest &request) {
      Json results = Json::array();
      const Json body = request.bodyJson();
      for (const Json &row : body["rows"]) results.push_back(Json{{"product_id", row["product_id"]}, {"ok", true}});
      const auto count = qint64(results.size());
      return LoopbackHttpResponse::json(
          200, Json{{"ok", true}, {"data", {{"results", results}, {"applied", count}, {"failed", 0}, {"rows_written", count}}}});
    });
    screen = rig.show([&](QWidget *parent) { return new BulkPricesScreen(*rig.container, rig.router.get(), parent); }, {1000, 800});
    rig.settleUntil([&] { return controller().state().rows.size() == 10000; }, 30000);
  }
  BulkPriceListController &controller() { return rig.container->notifier(bulkPriceListControllerProvider); }
  void stage(int n, qint64 price) {
    BulkPriceEdit edit;
    edit.unitPriceMinor = price;
    controller().stageEdit(productId(n), edit);
  }
};

void BM_BulkPricesStageAndRepaint(benchmark::State &state) {
  Editor editor;
  QWidget *viewport = editor.screen->list()->viewport();
  qint64 price = 20000;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    ++price;
    editor.stage(int((price - 1) % 6), price);
    viewport->repaint();
    editor.screen->repaint();
  }
  bench::reportTarget(state, "bulk price edit staged over 10,000 products and repainted", samples, 16);
}
BENCHMARK(BM_BulkPricesStageAndRepaint)->Unit(benchmark::kMillisecond);

void BM_BulkPricesSaveRound(benchmark::State &state) {
  Editor editor;
  qint64 price = 30000;
  std::vector<double> samples;
  for (auto _ : state) {
    if (editor.controller().state().pendingCount() == 0) {
      state.PauseTiming();
      editor.wholeList = true;
      test::awaitTask(editor.controller().refresh());
      for (int n = 0; n < 10000; ++n) editor.stage(n, ++price);
      editor.wholeList = false;
      state.ResumeTiming();
    }
    const qsizetype before = editor.controller().state().pendingCount();
    bench::SampleTimer timed(samples);
    const BulkPriceResult<BulkPriceSaveResult> saved =
        test::awaitTask(editor.controller().saveAll(QStringLiteral("hash"), QStringLiteral("usr_mgr")));
    timed.stop();
    benchmark::DoNotOptimize(saved);
    if (saved.isErr() || editor.controller().state().pendingCount() != before - 500) state.SkipWithError("the save did not apply");
  }
  bench::reportTarget(state, "bulk price save of 500 edits with the reload", samples, 250);
}
BENCHMARK(BM_BulkPricesSaveRound)->Unit(benchmark::kMillisecond);

}  // namespace tavro::bulk_prices_bench
