// The catalog mirror's write speed.
//
// BM_CatalogProductsPage500: one server page of 500 products stored with the full-text index as the pull
// stores a page (writeProductsPage: five chunks of 100, one transaction each, the pending edits read before
// each, the event loop's turn after each) into a real database file opened through AppDatabase, re-writing
// the same ids as a repeated pull does. Target: p95 under 50 ms.
//
// BM_CatalogFullPull100k: a full pull of 100,000 products (with one batch each) from a loopback catalog
// server through the real API client, from an empty mirror, three times (each pull a sample); reports the wall
// time and the memory of the pull itself: the resident high-water mark over what the process held as the pull
// began. The kernel's high-water mark is reset just before the pull starts: the process's lifetime peak also
// holds whatever the benchmarks before it loaded (the bulk price editor's 10,000 products, say), and the
// program's own code and libraries, which are resident before any pull; both are printed beside it. Targets:
// under 10 s and under 64 MB, with every product and batch in the mirror.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include <variant>

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tests/support/await_task.h"

#include "bench/bench_http.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"

namespace tavro::catalog_mirror_bench {

// Qt's event loop is needed for the loopback server and the writer's yields; one application per process.
QCoreApplication &application() {
  static int argc = 1;
  static char name[] = "catalog_mirror_bench";
  static char *argv[] = {name, nullptr};
  static QCoreApplication *app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return *app;
}

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A figure of /proc/self/status in megabytes ("VmHWM:" the resident high-water mark since the last reset,
// "VmRSS:" what is resident now); -1 where the system has none.
double statusMegabytes(const QByteArray &field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
  }
  return -1;
}

// Starts the high-water mark again from what the process holds now (Linux's clear_refs, value 5).
bool resetResidentHighWater() { return bench::resetPeakMemory(); }  // keeps the run's peak so far


// A product item as the server sends it.
Json benchProduct(int n) {
  Json item = Json::object();
  item["id"] = QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
  item["sku"] = QStringLiteral("SKU-%1").arg(n).toStdString();
  item["name"] = QStringLiteral("Product %1").arg(n).toStdString();
  item["generic_name"] = (n % 2 ? "Paracetamol" : "Omeprazole");
  item["manufacturer"] = "Square Pharmaceuticals";
  item["mrp_minor"] = 1000 + n;
  item["selling_price_minor"] = 950 + n;
  item["pack_size"] = 10;
  item["base_uom"] = "tablet";
  item["barcode"] = QStringLiteral("BC%1").arg(n, 8, 10, QLatin1Char('0')).toStdString();
  item["status"] = "active";
  item["updated_at"] = 1'700'000'000 + n;
  return item;
}

Json benchBatch(int n) {
  Json item = Json::object();
  item["id"] = QStringLiteral("bat_%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
  item["product_id"] = QStringLiteral("prd_%1").arg(n, 6, 10, QLatin1Char('0')).toStdString();
  item["batch_no"] = QStringLiteral("B%1").arg(n).toStdString();
  item["expiry_date"] = "2027-06-30";
  item["stock_qty"] = 10;
  return item;
}

// The catalog's three lists, as a server answers them over a keep-alive connection (bench_http.h): "page" and
// "limit" paging with "has_more", in the response envelope; every page made when it is asked for.
Json catalogPage(int products, const QUrl &url) {
  const QUrlQuery query(url);
  const int page = std::max(1, query.queryItemValue(QStringLiteral("page")).toInt());
  const int limit = std::max(1, query.queryItemValue(QStringLiteral("limit")).toInt());
  const bool units = url.path() == QLatin1String("/api/product-units");
  const bool batches = url.path() == QLatin1String("/api/batches");
  const int total = units ? 0 : products;
  Json items = Json::array();
  for (int n = (page - 1) * limit + 1; n <= total && n <= page * limit; ++n) {
    items.push_back(batches ? benchBatch(n) : benchProduct(n));
  }
  const Json body = {{"ok", true}, {"data", {{"items", items}, {"has_more", page * limit < total}}}};
  return body;
}

void BM_CatalogProductsPage500(benchmark::State &state) {
  application();
  bench::BenchStore shop;
  const std::shared_ptr<AppDatabase> database = shop.database();
  Json page = Json::array();
  for (int n = 1; n <= 500; ++n) page.push_back(benchProduct(n));

  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    Json items = page;
    state.ResumeTiming();
    const auto started = std::chrono::steady_clock::now();
    const ProductsPageWriteResult written =
        test::awaitTask(writeProductsPage(database, std::move(items), {}, QStringLiteral("bench-shop")));
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (written.written != 500) {
      state.SkipWithError("not every product was written");
      break;
    }
  }
  bench::reportTarget(state, "500-product page stored with its index", samples, 50);
}
BENCHMARK(BM_CatalogProductsPage500)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogFullPull100k(benchmark::State &state) {
  application();
  bench::KeepAliveJsonServer server([](const QUrl &url) { return catalogPage(100000, url); });
  // Each run a sample: one pull alone is one draw of whatever else the machine was doing meanwhile.
  std::vector<double> walls;
  std::vector<double> growths;
  for (auto _ : state) {
    state.PauseTiming();
    // A first pull: into a store just made, empty but for what its migrations write.
    bench::BenchStore shop;
    const std::shared_ptr<AppDatabase> database = shop.database();
    ApiClient::Config config;
    config.workerUrl = server.origin();
    config.slug = QStringLiteral("bench-shop");
    config.store = std::make_shared<SecureStore>(shop.filePath(QStringLiteral("store")));
    const auto client = std::make_shared<ApiClient>(config);
    TenantCatalogSyncStatus last;
    TenantCatalogSyncService service(client, database, [&](const TenantCatalogSyncStatus &s) { last = s; },
                                     std::nullopt);
    const double processPeakBefore = peakResidentMegabytes();
    const double heldBefore = statusMegabytes("VmRSS:");
    const bool reset = resetResidentHighWater();
    state.ResumeTiming();

    const auto started = std::chrono::steady_clock::now();
    test::awaitTask(service.syncCatalog(true));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    state.PauseTiming();
    const double pullPeak = reset ? statusMegabytes("VmHWM:") : peakResidentMegabytes();
    if (last != TenantCatalogSyncStatus(TenantCatalogSyncDone{false})) {
      state.SkipWithError("the pull did not complete");
      break;
    }
    SqliteDatabase &db = database->connection();
    const qint64 rows = db.queryOne(QStringLiteral("SELECT COUNT(*) FROM products"))->at(0).asInt();
    const qint64 batches = db.queryOne(QStringLiteral("SELECT COUNT(*) FROM batches"))->at(0).asInt();
    // Every item of the server's pages is in the mirror as the server sent it (the last one checked whole).
    const std::optional<SqlRow> lastProduct = db.queryOne(
        QStringLiteral("SELECT name, mrp_minor, barcode FROM products WHERE id = 'prd_100000'"));
    if (rows != 100000 || batches != 100000 || !lastProduct || lastProduct->at(0).asText() != QStringLiteral("Product 100000") ||
        lastProduct->at(1).asInt() != 101000 || lastProduct->at(2).asText() != QStringLiteral("BC00100000")) {
      state.SkipWithError("the mirror does not hold the server's catalog");
      break;
    }
    state.counters["products"] = double(rows);
    state.counters["process_peak_mb"] = pullPeak;
    walls.push_back(seconds);
    growths.push_back(pullPeak - heldBefore);
    std::printf("  (the process held %.1f MB as the pull began and %.1f MB at its peak; its earlier peak: %.1f MB)\n",
                heldBefore, pullPeak, processPeakBefore);
    shop.close();
    state.ResumeTiming();
  }
  if (walls.empty()) return;
  bench::reportTarget(state, "full pull of 100,000 products and 100,000 batches, wall", walls, 10, "s");
  bench::reportTarget(state, "full pull of 100,000 products and 100,000 batches, peak memory of the pull", growths, 64, "MB");
}
BENCHMARK(BM_CatalogFullPull100k)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace tavro::catalog_mirror_bench
