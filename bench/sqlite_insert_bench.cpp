// How fast the SQLite wrapper inserts rows into a real database file (WAL, default synchronous setting):
// a prepared statement reused inside one transaction per batch, the same through the per-call statement
// cache, and row by row in autocommit, where every row is its own committed transaction. Each run of a batch
// is a sample (its median, p95 and max, without a target); the rate is the rows of the median run per
// wall-clock second: waiting for the disk is the point of the contrast.
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavro::sqlite_insert_bench {

constexpr int kBatchRows = 1000;
constexpr int kAutocommitRows = 100;  // each one waits for its own commit to reach the disk
constexpr int kDistinctSkus = 500;

const QString kInsertSql = QStringLiteral(
    "INSERT INTO sale_line(sale_id, sku, qty, unit_price_paisa, note) VALUES (?, ?, ?, ?, ?)");

// A small sale-line table in a fresh file, with the texts bound made up front so only the insert is timed.
class InsertFixture {
 public:
  InsertFixture() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    db_ = std::make_unique<SqliteDatabase>(QDir(dir_.path()).filePath(QStringLiteral("bench.db")));
    db_->exec(QStringLiteral(
        "CREATE TABLE sale_line(id INTEGER PRIMARY KEY, sale_id INTEGER NOT NULL, sku TEXT NOT NULL,"
        " qty INTEGER NOT NULL, unit_price_paisa INTEGER NOT NULL, note TEXT)"));
    skus_.reserve(kDistinctSkus);
    for (int i = 0; i < kDistinctSkus; ++i) skus_.push_back(QStringLiteral("SKU-%1").arg(i, 5, 10, QLatin1Char('0')));
  }

  SqliteDatabase &db() { return *db_; }

  // Binds the next row's values and runs `insert`.
  void insertNext(SqliteStatement &insert) {
    insert.execute(next_ / 10, skus_[std::size_t(next_ % kDistinctSkus)], 1 + next_ % 7, 1250 + next_ % 300,
                   nullptr);
    ++next_;
  }
  void insertNextThroughCache() {
    db_->execute(kInsertSql, next_ / 10, skus_[std::size_t(next_ % kDistinctSkus)], 1 + next_ % 7,
                 1250 + next_ % 300, nullptr);
    ++next_;
  }

 private:
  QTemporaryDir dir_;
  std::unique_ptr<SqliteDatabase> db_;
  std::vector<QString> skus_;
  qint64 next_ = 0;
};

void reportBatches(benchmark::State &state, const std::vector<double> &millis, int rowsPerBatch) {
  bench::setFigureCounters(state, millis);
  const double median = bench::median(millis);
  state.counters["rows/s"] = median > 0 ? rowsPerBatch * 1000.0 / median : 0;
}

void BM_PreparedInsertBatchInOneTransaction(benchmark::State &state) {
  InsertFixture fixture;
  auto insert = fixture.db().prepare(kInsertSql);
  reportBatches(state, bench::sampleEachRun(state, [&] {
    fixture.db().transaction([&] {
      for (int i = 0; i < kBatchRows; ++i) fixture.insertNext(insert);
    });
  }), kBatchRows);
}
BENCHMARK(BM_PreparedInsertBatchInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CachedExecuteBatchInOneTransaction(benchmark::State &state) {
  InsertFixture fixture;
  reportBatches(state, bench::sampleEachRun(state, [&] {
    fixture.db().transaction([&] {
      for (int i = 0; i < kBatchRows; ++i) fixture.insertNextThroughCache();
    });
  }), kBatchRows);
}
BENCHMARK(BM_CachedExecuteBatchInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreparedInsertRowByRowAutocommit(benchmark::State &state) {
  InsertFixture fixture;
  auto insert = fixture.db().prepare(kInsertSql);
  reportBatches(state, bench::sampleEachRun(state, [&] {
    for (int i = 0; i < kAutocommitRows; ++i) fixture.insertNext(insert);
  }), kAutocommitRows);
}
BENCHMARK(BM_PreparedInsertRowByRowAutocommit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::sqlite_insert_bench
