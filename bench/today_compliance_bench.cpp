// The device's own figures of the today page while offline, and the compliance audit texts.
//
// BM_TodayOfflineCounts: the queued sales of the day, the low-stock count and the expiring-soon count on a
// database of 100,000 products (a fifth of them shared-catalogue reference rows) and 200,000 lots, with a
// day of 500 queued sales; reported as p95_ms over the runs, the target is under 50 ms.
// BM_AntibioticAuditCsv50k: the antibiotic audit's CSV text of 50,000 rows, with cells that need quoting and
// defusing; the target is under 200 ms.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <vector>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/compliance_audit.h"
#include "tavrolinde_mobile/src/state/today_metrics.h"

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

void seed(const std::shared_ptr<AppDatabase> &database) {
  SqliteDatabase &db = database->connection();
  db.transaction([&] {
    for (int i = 0; i < 100'000; ++i) {
      const QString id = (i % 5 == 0 ? QStringLiteral("cat_") : QStringLiteral("p_")) + QString::number(i);
      db.execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, status, is_catalog_ref, "
                                "updated_at) VALUES (?, ?, ?, 1000, 900, ?, ?, '2025-01-01T00:00:00.000Z')"),
                 id, id, id, QString::fromLatin1(i % 50 == 1 ? "archived" : "active"), i % 5 == 0 ? 1 : 0);
    }
    for (int i = 0; i < 200'000; ++i) {
      const int product = (i * 7919) % 100'000;
      if (product % 5 == 0) continue;
      const QDate expiry = QDate(2025, 5, 1).addDays((i * 13) % 900);
      db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled, is_sample, "
                                "updated_at) VALUES (?, ?, 'B', ?, ?, ?, ?, '2025-01-01T00:00:00.000Z')"),
                 QStringLiteral("b_") + QString::number(i), QStringLiteral("p_") + QString::number(product),
                 expiry.toString(Qt::ISODate), (i * 31) % 40, i % 97 == 0 ? 1 : 0, i % 89 == 0 ? 1 : 0);
    }
    return 0;
  });
  FixedClock clock(kNowMicros - 3'600'000'000LL);
  OutboxWriter writer(database, {}, clock);
  QList<std::pair<QString, Json>> rows;
  for (int i = 0; i < 500; ++i) rows.append({QStringLiteral("sales"), Json::object({{"total_minor", 1000 + i}})});
  writer.enqueueMany(rows, QStringLiteral("shop"));
}

void BM_TodayOfflineCounts(benchmark::State &state) {
  QTemporaryDir folder;
  const std::shared_ptr<AppDatabase> database = AppDatabase::openNow(folder.filePath(QStringLiteral("pos.sqlite3")));
  seed(database);
  const FixedClock clock(kNowMicros);
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const TodayMetrics metrics = cachedTodayMetrics(database->connection(), QStringLiteral("shop"), clock);
    benchmark::DoNotOptimize(metrics.lowStockCount + metrics.expiringSoonCount + metrics.sales.totalMinor);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p95_ms"] = samples.empty() ? 0 : samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
}
BENCHMARK(BM_TodayOfflineCounts)->Unit(benchmark::kMillisecond)->Iterations(40);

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
  for (auto _ : state) benchmark::DoNotOptimize(antibioticAuditCsv(rows).size());
}
BENCHMARK(BM_AntibioticAuditCsv50k)->Unit(benchmark::kMillisecond);

}  // namespace tavro::today_compliance_bench
