// The device's own figures of the today page while offline, and the compliance audit texts.
//
// BM_TodayOfflineCounts/N: the queued sales of the day, the low-stock count and the expiring-soon count on a
// database of N products (a fifth of them shared-catalogue reference rows) and twice as many lots, with a
// day of 500 queued sales and earlier days' rows besides; reported as p95_ms over the runs, the target (at
// 100,000 products) is within one frame, 16 ms. The 10,000 run is there to set beside it: the figures do not
// grow with the catalogue. The low-stock count reads the kept per-product totals; before the runs, and for
// every run, the figures must equal the ones summed from every lot (lowStockCountFromLots, and the expiring
// lots counted without any index), whose one reading is reported as from_lots_ms.
// BM_AntibioticAuditCsv50k: the antibiotic audit's CSV text of 50,000 rows, with cells that need quoting and
// defusing; the target is under 200 ms.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/compliance_audit.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"
#include "tavrolinde_mobile/src/util/datetime.h"

namespace tavro::today_compliance_bench {

class FixedClock final : public Clock {
 public:
  explicit FixedClock(qint64 micros) : micros_(micros) {}
  qint64 nowMicros() const override { return micros_; }
  void set(qint64 micros) { micros_ = micros; }

 private:
  qint64 micros_;
};

const qint64 kNowMicros = QDateTime(QDate(2025, 6, 10), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;

void seed(const std::shared_ptr<AppDatabase> &database, int productCount) {
  SqliteDatabase &db = database->connection();
  db.transaction([&] {
    // Every fifth product a catalogue reference ("cat_"), the rest the shop's own ("p_").
    bench::seedProducts(db, {
        .count = productCount,
        .id = [](int i) { return (i % 5 == 0 ? QStringLiteral("cat_") : QStringLiteral("p_")) + QString::number(i); },
        .product = [](int i) -> bench::SeedColumns {
          const QString id = (i % 5 == 0 ? QStringLiteral("cat_") : QStringLiteral("p_")) + QString::number(i);
          return {{"sku", id}, {"name", id}, {"mrp_minor", 1000}, {"selling_price_minor", 900},
                  {"status", i % 50 == 1 ? "archived" : "active"}, {"is_catalog_ref", i % 5 == 0 ? 1 : 0}};
        },
    });
    // Two lots a product spread over the shop's own products; those that would fall on a reference are left
    // out.
    bench::seedRows(db, "batches", 2 * productCount, [productCount](int i) -> bench::SeedColumns {
      const int product = (i * 7919) % productCount;
      if (product % 5 == 0) return {};
      return {{"id", QStringLiteral("b_") + QString::number(i)},
              {"product_id", QStringLiteral("p_") + QString::number(product)},
              {"batch_no", "B"},
              {"expiry_date", QDate(2025, 5, 1).addDays((i * 13) % 900).toString(Qt::ISODate)},
              {"stock_qty", (i * 31) % 40},
              {"is_recalled", i % 97 == 0 ? 1 : 0},
              {"is_sample", i % 89 == 0 ? 1 : 0},
              {"updated_at", "2025-01-01T00:00:00.000Z"}};
    });
  });
  // Ten earlier days of 500 sales each, which the day's figure must not read, then the day's own.
  FixedClock clock(kNowMicros - 10 * 86'400'000'000LL);
  OutboxWriter writer(database, {}, clock);
  for (int day = 10; day >= 0; --day) {
    clock.set(kNowMicros - day * 86'400'000'000LL - 3'600'000'000LL);
    QList<std::pair<QString, Json>> rows;
    for (int i = 0; i < 500; ++i) rows.append({QStringLiteral("sales"), Json::object({{"total_minor", 1000 + i}})});
    writer.enqueueMany(rows, QStringLiteral("shop"));
  }
}

// The figures the old way: every lot summed per product, the expiring lots counted by reading every lot.
struct SlowFigures {
  qint64 lowStock = 0;
  qint64 expiringSoon = 0;
  qint64 salesMinor = 0;
};

SlowFigures figuresFromLots(SqliteDatabase &db, const Clock &clock) {
  SlowFigures figures;
  figures.lowStock = lowStockCountFromLots(db, clock);
  const QDateTime now = clock.nowUtc();
  figures.expiringSoon =
      db.queryOne(QStringLiteral("SELECT COUNT(*) FROM batches NOT INDEXED WHERE stock_qty > 0 AND is_recalled = 0 AND "
                                 "is_sample = 0 AND expiry_date >= ? AND expiry_date <= ?"),
                  dayKeyOf(now.date()), dayKeyOf(now.addDays(30).date()))
          ->at(0)
          .asInt();
  figures.salesMinor = todaySalesFromOutbox(db, QStringLiteral("shop"), clock).totalMinor;
  return figures;
}

void BM_TodayOfflineCounts(benchmark::State &state) {
  bench::BenchStore store;
  const std::shared_ptr<AppDatabase> database = store.database();
  seed(database, int(state.range(0)));
  const FixedClock clock(kNowMicros);
  QElapsedTimer slowTimer;
  slowTimer.start();
  const SlowFigures expected = figuresFromLots(database->connection(), clock);
  state.counters["from_lots_ms"] = double(slowTimer.nsecsElapsed()) / 1e6;
  if (expected.lowStock == 0 || expected.expiringSoon == 0) {
    state.SkipWithError("the seed gives no low or expiring stock to count");
    return;
  }
  std::vector<double> samples;
  bool equal = true;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const TodayMetrics metrics = cachedTodayMetrics(database->connection(), QStringLiteral("shop"), clock);
    benchmark::DoNotOptimize(metrics.lowStockCount + metrics.expiringSoonCount + metrics.sales.totalMinor);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    equal = equal && metrics.lowStockCount == expected.lowStock && metrics.expiringSoonCount == expected.expiringSoon &&
            metrics.sales.totalMinor == expected.salesMinor;
  }
  if (!equal) {
    state.SkipWithError("the kept figures differ from the ones summed from the lots");
    return;
  }
  // Each statement alone, for the profile: the median of 20 readings.
  const auto medianOf = [](auto read) {
    std::vector<double> readings;
    for (int i = 0; i < 20; ++i) {
      QElapsedTimer timer;
      timer.start();
      benchmark::DoNotOptimize(read());
      readings.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return bench::median(std::move(readings));
  };
  SqliteDatabase &db = database->connection();
  state.counters["sales_ms"] = medianOf([&] { return todaySalesFromOutbox(db, QStringLiteral("shop"), clock).totalMinor; });
  state.counters["low_stock_ms"] = medianOf([&] { return lowStockCount(db, clock); });
  state.counters["expiring_ms"] = medianOf([&] { return expiringSoonCount(db, clock); });
  if (state.range(0) == 100'000) bench::reportTarget(state, "today page offline figures over 100,000 products", samples, 16);
  else bench::reportBaseline(state, samples);
  state.counters["low_stock"] = double(expected.lowStock);
  state.counters["expiring"] = double(expected.expiringSoon);
}
BENCHMARK(BM_TodayOfflineCounts)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_AntibioticAuditCsv50k(benchmark::State &state) {
  QList<AntibioticAuditRow> rows;
  rows.reserve(50'000);
  for (int i = 0; i < 50'000; ++i) {
    AntibioticAuditRow row;
    row.id = QStringLiteral("abx_") + QString::number(i);
    row.saleNo = QStringLiteral("S-") + QString::number(100000 + i);
    row.branchId = QStringLiteral("br-1");
    if (i % 3 == 0) row.customerId = QStringLiteral("c-") + QString::number(i);
    row.prescriberName = i % 4 == 0 ? QStringLiteral("Dr. Karim, MBBS") : QStringLiteral("Dr. Nasrin Sultana");
    row.productId = QStringLiteral("p-") + QString::number(i % 900);
    row.brandName = i % 10 == 0 ? QStringLiteral("=Zimax \"500\"") : QStringLiteral("Zimax 500");
    row.qty = 1 + i % 20;
    row.hasRx = i % 2 == 0;
    if (!row.hasRx) row.overrideReason = QStringLiteral("Doctor confirmed by phone");
    row.createdAt = 1'740'000'000'000 + qint64(i) * 60'000;
    rows.append(std::move(row));
  }
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    benchmark::DoNotOptimize(antibioticAuditCsv(rows).size());
  }
  bench::reportTarget(state, "antibiotic audit CSV of 50,000 rows", samples, 200);
}
BENCHMARK(BM_AntibioticAuditCsv50k)->Unit(benchmark::kMillisecond);

}  // namespace tavro::today_compliance_bench
