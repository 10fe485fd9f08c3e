// The offline operations over a real database file: a stock take over a 5,000-batch mirror (create, read its
// lines, finalize), sending and cancelling a 500-line transfer, listing and totalling 100,000 expenses, and
// the customer cache search over 20,000 customers. Each run (each typed query of the search) is a sample: the
// median, p95 and max are reported, without a target.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/customer_repository.h"
#include "tavrolinde_mobile/src/db/expenses_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"

namespace tavro::operations_bench {

// The expense rows seeded below spell the same text in their workspace_id column. The two must
// stay equal for those rows to belong to the shop that the list and the sum ask for.
const QString kShop = QStringLiteral("shop-a");

struct BenchDatabase {
  bench::BenchStore store;
  // It is initialised from `store`, so it must stay declared after it. Members are destroyed in
  // reverse order, which also lets this pointer go before the store does.
  std::shared_ptr<AppDatabase> database = store.database();
  SqliteDatabase &db() { return database->connection(); }

  // A product for every ten batches, ten batches each.
  void addMirror(int batches) {
    // 5,000 batches make 500 products, "p-0" to "p-499". The division is whole: 5,005 would give
    // the same 500 products and 5,000 batches, and fewer than ten would give none.
    bench::seedProducts(db(), {
        .count = batches / 10,
        .id = [](int p) { return QStringLiteral("p-%1").arg(p); },
        .product = [](int p) -> bench::SeedColumns {
          return {{"sku", QStringLiteral("SKU-%1").arg(p)}, {"name", QStringLiteral("Product %1").arg(p)}, {"mrp_minor", 1200},
                  {"selling_price_minor", 1000}, {"updated_at", "x"}};
        },
        .batchesPerProduct = 10,
        .batch = [](int, int) -> bench::SeedColumns {
          // The transfer benchmark sends one unit of a batch in each run, so a stock of 1,000,000
          // can't run out. The branch is the one that the stock takes and the transfers below
          // name.
          return {{"expiry_date", "2027-01-31"}, {"stock_qty", 1000000}, {"branch_id", "br-a"}, {"updated_at", "x"}};
        },
        .batchId = [](const QString &, int p, int b) { return QStringLiteral("b-%1-%2").arg(p).arg(b); },
        .batchNo = [](int, int b) { return QStringLiteral("N%1").arg(b); },
    });
  }
};

void BM_StockTakeCreate5000(benchmark::State &state) {
  BenchDatabase bench;
  bench.addMirror(5000);
  StockTakesRepository takes(bench.database);
  // The mirror is seeded once for all the runs, and nothing that `create` writes is removed
  // between them.
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] {
    benchmark::DoNotOptimize(takes.create(QStringLiteral("br-a"), QStringLiteral("u"), kShop));
  }));
}
BENCHMARK(BM_StockTakeCreate5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StockTakeItemsFor5000(benchmark::State &state) {
  BenchDatabase bench;
  bench.addMirror(5000);
  StockTakesRepository takes(bench.database);
  // One stock take is made before the timing and its lines are read again in each run, so the
  // samples hold the reading alone.
  const QString id = takes.create(QStringLiteral("br-a"), QStringLiteral("u"), kShop).value().localId;
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { benchmark::DoNotOptimize(takes.itemsFor(id, kShop)); }));
}
BENCHMARK(BM_StockTakeItemsFor5000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StockTakeFinalize5000(benchmark::State &state) {
  BenchDatabase bench;
  bench.addMirror(5000);
  StockTakesRepository takes(bench.database);
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    // Finalizing changes the stock take, so each run gets its own, made while the library's clock
    // is paused and before the sample's timer exists.
    const QString id = takes.create(QStringLiteral("br-a"), QStringLiteral("u"), kShop).value().localId;
    state.ResumeTiming();
    bench::SampleTimer sample(samples);
    benchmark::DoNotOptimize(takes.finalize(QStringLiteral("m"), id, QStringLiteral("1234"), kShop));
  }
  bench::setFigureCounters(state, samples);
}
BENCHMARK(BM_StockTakeFinalize5000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TransferSendAndCancel500(benchmark::State &state) {
  BenchDatabase bench;
  bench.addMirror(5000);
  StockTransfersRepository transfers(bench.database);
  QList<StockTransferDraftItem> lines;
  for (int i = 0; i < 500; ++i) lines.append({QStringLiteral("b-%1-%2").arg(i / 10).arg(i % 10), QStringLiteral("p-%1").arg(i / 10), 1});
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    const QString id =
        transfers.create(QStringLiteral("u"), QStringLiteral("br-a"), lines, std::nullopt, QStringLiteral("br-b"), {}, kShop)
            .value()
            .localId;
    state.ResumeTiming();
    bench::SampleTimer sample(samples);
    // One sample covers both calls. The order matters: the cancelling is measured on a transfer
    // that has already been sent.
    benchmark::DoNotOptimize(transfers.send(id, QStringLiteral("1234"), QStringLiteral("m"), kShop));
    benchmark::DoNotOptimize(
        transfers.cancel(QStringLiteral("u"), id, QStringLiteral("h"), QStringLiteral("m"), std::nullopt, kShop));
  }
  bench::setFigureCounters(state, samples);
}
BENCHMARK(BM_TransferSendAndCancel500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ExpensesListAndSum100000(benchmark::State &state) {
  BenchDatabase bench;
  bench::seedRows(bench.db(), "expenses", 100000, [](int i) -> bench::SeedColumns {
    // The expenses lie one minute apart, so the 100,000 rows span 6,000,000 seconds, a little over
    // 69 days. Every seventh, starting with the first, is rent.
    return {{"workspace_id", "shop-a"}, {"id", QStringLiteral("exp_%1").arg(i)}, {"category", i % 7 == 0 ? "rent" : "tea"},
            {"amount_minor", 100}, {"spent_at", 1700000000 + i * 60}, {"created_at", "2025-01-01T00:00:00.000Z"},
            {"updated_at", "2025-01-01T00:00:00.000Z"}};
  });
  ExpensesRepository expenses(bench.database);
  // Thirty days are 2,592,000 seconds, or 43,200 rows at one a minute, so the filter keeps less
  // than half of the table. The list and the sum use the same filter, and one sample holds both.
  const ExpenseFilter month{1700000000, 1700000000 + 30 * 86400, std::nullopt};
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] {
    benchmark::DoNotOptimize(expenses.list(kShop, month));
    benchmark::DoNotOptimize(expenses.sumMinor(kShop, month));
  }));
}
BENCHMARK(BM_ExpensesListAndSum100000)->Unit(benchmark::kMillisecond);

void BM_CustomerSearch20000P95(benchmark::State &state) {
  BenchDatabase bench;
  CustomerRepository customers(bench.database);
  QList<Customer> all;
  for (int i = 0; i < 20000; ++i) {
    Customer c;
    c.id = QStringLiteral("c-%1").arg(i);
    c.name = QStringLiteral("Customer %1 Rahman").arg(i);
    // The number is padded with zeros to eight digits: customer 42 gets "01700000042".
    c.phone = QStringLiteral("017%1").arg(i, 8, 10, QLatin1Char('0'));
    c.updatedAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
    all.append(c);
  }
  customers.upsertAll(kShop, all);
  // The queries differ widely in how much they can match. Every phone starts with "017", the
  // phones of customers 10000 to 19999 start with "0170001", 1,111 names start with "Customer 19",
  // and no name or phone contains "zz". The empty text is the search box before anything is typed.
  const QStringList queries = {QStringLiteral("r"), QStringLiteral("ra"), QStringLiteral("rah"), QStringLiteral("017"),
                               QStringLiteral("0170001"), QStringLiteral("Customer 19"), QStringLiteral("zz"),
                               QString()};
  std::vector<double> samples;
  for (auto _ : state) {
    for (const QString &query : queries) {
      // The timer lives for one query, so a run gives eight samples, while the library's own time
      // for a run covers all eight together.
      bench::SampleTimer sample(samples);
      benchmark::DoNotOptimize(customers.search(kShop, query));
    }
  }
  bench::setFigureCounters(state, samples);
}
BENCHMARK(BM_CustomerSearch20000P95)->Unit(benchmark::kMillisecond);

}  // namespace tavro::operations_bench
