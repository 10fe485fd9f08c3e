// The sellers registry's budget, one frame (16 ms): a further page of 50 sellers appended to a list that
// already shows 2,000, from the answer's arrival to the rows shown (p95 over the runs). The pages come from a
// loopback server, so each figure also holds one local round trip.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

namespace tavro::trade_in_sellers_bench {

QApplication *sellersBenchApplication() {
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) return existing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tavrolinde_bench";
  static char *argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}
[[maybe_unused]] QApplication *const kSellersBenchApplication = sellersBenchApplication();

Json sellersPage(int first, int count, int total) {
  Json items = Json::array();
  for (int i = first; i < first + count; ++i) {
    items.push_back(Json{{"seller_key", "sk_" + std::to_string(i)},
                         {"seller_name", i % 2 ? "মোঃ করিম উদ্দিন " + std::to_string(i) : "Seller " + std::to_string(i)},
                         {"seller_phone", "0171100" + std::to_string(1000 + i % 9000)},
                         {"intake_count", 1 + i % 4},
                         {"total_payout_minor", 1250000 + i},
                         {"last_intake_at", 1765700000 - i * 600}});
  }
  Json page{{"items", items}, {"totals", Json{{"count", total}}}};
  if (first + count < total) page["next_cursor"] = std::to_string(first + count);
  return page;
}

void BM_TradeInSellersAppendPageTo2000(benchmark::State &state) {
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    trade_in_test::TradeInRig rig;
    const QString path = QStringLiteral("/api/trade-ins/sellers");
    // Pages of 50, as the registry asks for them: forty to fill the list, the forty-first is timed.
    QList<test::LoopbackHttpResponse> pages;
    for (int first = 0; first <= 2000; first += 50) pages.append(trade_in_test::dataAnswer(sellersPage(first, 50, 2050)));
    rig.server.enqueue(QStringLiteral("GET"), path, pages);
    UsedDeviceSellersScreen *screen = rig.showSellers();
    auto &controller = rig.container->notifier(tradeInSellersProvider);
    bool filled = rig.settleUntil([screen] { return screen->shownRowCount() == 50; }, 20000);
    while (filled && screen->shownRowCount() < 2000) {
      const int before = screen->shownRowCount();
      QCoro::Task<void> next = controller.loadMore();
      filled = rig.settleUntil([&] { return screen->shownRowCount() == before + 50; }, 20000);
    }
    if (!filled) {
      state.SkipWithError("the first 2,000 rows did not show");
      break;
    }
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    QCoro::Task<void> more = controller.loadMore();
    const bool shown = rig.settleUntil([screen] { return screen->shownRowCount() == 2050; }, 10000);
    samples.push_back(timer.nsecsElapsed() / 1e6);
    state.PauseTiming();
    if (!shown) {
      state.SkipWithError("the page was not appended");
      break;
    }
    rig.closeWindow();
    state.ResumeTiming();
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) state.counters["p95_ms"] = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
}
BENCHMARK(BM_TradeInSellersAppendPageTo2000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::trade_in_sellers_bench
