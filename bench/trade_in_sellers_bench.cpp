// The sellers registry's budget, one frame (16 ms): a further page of 50 sellers appended to a list that
// already shows 2,000, from the answer's release at the loopback server to the rows shown (p95 over the runs).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/paged_list_bench.h"
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

namespace tavro::trade_in_sellers_bench {

[[maybe_unused]] QApplication *const kSellersBenchApplication = ::tavro::bench::benchApplication();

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
    // Pages of 50, as the registry asks for them: forty to fill the list, the forty-first held until timed.
    const auto gate = test::LoopbackHttpGate::create();
    QList<test::LoopbackHttpResponse> pages;
    for (int first = 0; first <= 2000; first += 50) pages.append(trade_in_test::dataAnswer(sellersPage(first, 50, 2050)));
    pages.last().heldBy(gate);
    rig.server.enqueue(QStringLiteral("GET"), path, pages);
    UsedDeviceSellersScreen *screen = rig.showSellers();
    const bench::PagedListUnderTest list{rig.find<QScrollArea>(QStringLiteral("sellers-list")), [screen] { return screen->shownRowCount(); },
                                         [screen] { return screen->madeRowCount(); },
                                         [&rig, path] { return rig.server.queuedCount(QStringLiteral("GET"), path) == 0; }};
    if (!bench::sampleNextPage(state, list, 2000, 50, *gate, samples)) break;
    rig.closeWindow();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "sellers registry page appended to 2,000", samples, 16);
}
BENCHMARK(BM_TradeInSellersAppendPageTo2000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::trade_in_sellers_bench
