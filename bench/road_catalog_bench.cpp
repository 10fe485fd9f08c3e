// The counter on the database a shop's first pull of a 100,000-product catalog leaves behind: the API
// stand-in serves its generated workspace (one batch per product) on loopback, the whole application signs
// in as its cashier and pulls it,
//   BM_RoadCatalogFirstPull  that first pull, from the sign-in to every product and batch stored, with the
//                            progress the counter was told page by page (the test RoadLoad proves the same
//                            path on a smaller catalog); three devices pull in turn, each a sample, and the
//                            last one stays for the benches below,
// and then
//   BM_RoadCatalogSearch  the counter's search answers each prefix a cashier types (p95 within one frame,
//                         16 ms): /0 every answer computed afresh, /1 with the answers the counter keeps;
//   BM_RoadCatalogScan    a SKU typed into the counter's search field as a wedge scanner types it, up to the
//                         line on the cart (budget 5 ms).
#include <benchmark/benchmark.h>

#include "bench/bench_application.h"
#include "bench/bench_kept.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/sync/tenant_catalog_sync.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/road/road_app_rig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <variant>
#include <vector>

namespace tavro::road_catalog_bench {

constexpr int kProducts = 100000;
constexpr int kCounterSearchLimit = 40;
// On the way to "Product 4242", "Paracetamol" and "Omeprazole".
const char *const kTypedPrefixes[] = {"p", "pr", "pro", "prod", "produ", "product 4", "product 42", "product 4242",
                                      "pa", "par", "para", "parac", "o", "om", "ome", "omep"};

// The processor time the process has used, user and system, in seconds.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A figure of /proc/self/io in megabytes ("write_bytes:" what went to the disk, "wchar:" what the process
// handed to write calls); -1 where the system has none.
double ioMegabytes(const QByteArray &field) {
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : io.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().toDouble() / (1024.0 * 1024.0);
  }
  return -1;
}

// The stand-in on a thread of its own, as a shop's server is another machine: on the application's thread its
// printing of each page would be charged to the pull, and the page asked for ahead could not travel while the
// last one is written. It is made, serves and goes on that thread; only its origin crosses over.
class StandinThread : public QThread {
 public:
  explicit StandinThread(test::ApiStandin::Options options) : options_(std::move(options)) {
    start();
    ready_.acquire();
    if (!failure_.isEmpty()) throw std::runtime_error(failure_.toStdString());
  }
  ~StandinThread() override {
    quit();
    wait();
  }
  QString origin() const { return origin_; }

 private:
  void run() override {
    std::unique_ptr<test::ApiStandin> standin;
    try {
      standin = std::make_unique<test::ApiStandin>(options_);
      origin_ = standin->origin();
    } catch (const std::exception &error) {
      failure_ = QString::fromUtf8(error.what());
    }
    ready_.release();
    if (standin) exec();
  }

  test::ApiStandin::Options options_;
  QSemaphore ready_;
  QString origin_;
  QString failure_;
};

[[maybe_unused]] QApplication *const kRoadCatalogBenchApplication = ::tavro::bench::benchApplication();

// The signed-in counter over the pulled catalog, made once.
class PulledCounter {
 public:
  static PulledCounter &instance() {
    static PulledCounter &counter = bench::keep(std::unique_ptr<PulledCounter>(new PulledCounter));
    return counter;
  }
  road_rig::RoadAppRig &rig() { return *rig_; }
  // Each device's first pull: its time from the signed-in session to every batch stored, the processor time
  // and the bytes written to the disk and to write calls meanwhile; and the products each progress report of
  // the last pull counted.
  struct Pull {
    double seconds = 0;
    double processorSeconds = 0;
    double diskMegabytes = 0;
    double writtenMegabytes = 0;
  };
  const std::vector<Pull> &pulls() const { return pulls_; }
  const QList<qint64> &progress() const { return progress_; }

 private:
  static constexpr int kPulls = 3;

  PulledCounter() {
    // The application's settings and standard folders go to Qt's test locations, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
    test::ApiStandin::Options options{folder_.filePath(QStringLiteral("standin")), kProducts};
    standin_ = std::make_unique<StandinThread>(options);
    for (int device = 1; device <= kPulls; ++device) {
      // The device before goes first, with its files: one application at a time talks to the stand-in.
      rig_.reset();
      if (device > 1) QDir(folder_.filePath(QStringLiteral("device-%1").arg(device - 1))).removeRecursively();
      progress_.clear();
      pulls_.push_back(pullOnNewDevice(device));
    }
    QString failure;
    if (!rig_->openCounter(&failure)) throw std::runtime_error(failure.toStdString());
  }

  Pull pullOnNewDevice(int device) {
    rig_ = std::make_unique<road_rig::RoadAppRig>(folder_.filePath(QStringLiteral("device-%1").arg(device)), standin_->origin());
    const ProviderSubscription progress = rig_->container().listen(
        tenantCatalogSyncStatusProvider,
        [this](const std::optional<TenantCatalogSyncStatus> &, const TenantCatalogSyncStatus &next) {
          if (const auto *step = std::get_if<TenantCatalogSyncRunning>(&next)) progress_.append(step->products);
        });
    rig_->start();
    const auto start = std::chrono::steady_clock::now();
    const double processorBefore = processorSeconds();
    const double diskBefore = ioMegabytes("write_bytes:");
    const double writtenBefore = ioMegabytes("wchar:");
    if (const road::StepResult signedIn =
            rig_->road(60000).signIn(QStringLiteral("cashier@demo-bulk.test"), QStringLiteral("cashier-pass-1"));
        !signedIn) {
      throw std::runtime_error(signedIn.message());
    }
    // Every product and its batch: the scan sells from the batch, and the batches arrive after the products.
    if (const road::StepResult pulled = rig_->road(1800000).waitForCatalog(kProducts, kProducts); !pulled) {
      throw std::runtime_error(pulled.message());
    }
    Pull pull;
    pull.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pull.processorSeconds = processorSeconds() - processorBefore;
    pull.diskMegabytes = ioMegabytes("write_bytes:") - diskBefore;
    pull.writtenMegabytes = ioMegabytes("wchar:") - writtenBefore;
    return pull;
  }

  QTemporaryDir folder_;
  std::unique_ptr<StandinThread> standin_;
  std::unique_ptr<road_rig::RoadAppRig> rig_;
  std::vector<Pull> pulls_;
  QList<qint64> progress_;
};

// Registered first, so that the pull it reports is the one the benchmarks below run on.
void BM_RoadCatalogFirstPull(benchmark::State &state) {
  for (auto _ : state) {
    PulledCounter &counter = PulledCounter::instance();
    std::vector<double> seconds;
    for (const PulledCounter::Pull &pull : counter.pulls()) seconds.push_back(pull.seconds);
    state.SetIterationTime(bench::median(seconds));
    const QList<qint64> &progress = counter.progress();
    if (progress.isEmpty() || progress.last() != kProducts) {
      state.SkipWithError("the pull's progress did not reach the whole catalog");
      break;
    }
    const PulledCounter::Pull &last = counter.pulls().back();
    state.counters["progress_reports"] = double(progress.size());
    state.counters["products/s"] = double(kProducts) / std::max(bench::median(seconds), 1e-9);
    state.counters["processor_s"] = last.processorSeconds;
    state.counters["disk_written_MB"] = last.diskMegabytes;
    state.counters["write_calls_MB"] = last.writtenMegabytes;
    bench::reportTarget(state, "the application's first pull of 100,000 products and their batches, wall", seconds, 10, "s");
  }
}
BENCHMARK(BM_RoadCatalogFirstPull)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_RoadCatalogSearch(benchmark::State &state) {
  PulledCounter &counter = PulledCounter::instance();
  const std::shared_ptr<ProductRepository> repository = counter.rig().container().read(productRepositoryProvider);
  std::vector<double> millis;
  qint64 rows = 0;
  // 0: every answer computed afresh; 1: with the answers the counter keeps (a prefix typed again).
  const bool kept = state.range(0) == 1;
  ProductSearchCache::instance().clear();
  for (auto _ : state) {
    for (const char *prefix : kTypedPrefixes) {
      if (!kept) ProductSearchCache::instance().clear();
      const QString typed = QString::fromLatin1(prefix);
      const auto start = std::chrono::steady_clock::now();
      const QList<Product> found = repository->search(typed, kCounterSearchLimit);
      const auto end = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(found.size());
      rows += found.size();
      millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  state.counters["rows/query"] = double(rows) / double(std::max<std::size_t>(millis.size(), 1));
  bench::reportTarget(state,
                      kept ? "counter search on the pulled catalogue, answers kept"
                           : "counter search on the pulled catalogue, every answer afresh",
                      millis, 16);
}
BENCHMARK(BM_RoadCatalogSearch)->DenseRange(0, 1)->MinTime(2.0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoadCatalogScan(benchmark::State &state) {
  PulledCounter &counter = PulledCounter::instance();
  const bench::PageMemory memory;  // what the counter over the pulled catalogue takes as codes are scanned
  road_rig::RoadAppRig &rig = counter.rig();
  auto *field = rig.find<QLineEdit>("pos-search");
  if (!field) {
    state.SkipWithError("no search field");
    return;
  }
  PosCartNotifier &cart = rig.container().notifier(posCartProvider);
  cart.clear();
  const auto units = [&] {
    qint64 sum = 0;
    for (const CartLine &line : rig.cart().lines) sum += line.qty;
    return sum;
  };
  std::mt19937 random(29);
  std::uniform_int_distribution<int> pick(1, kProducts);
  std::vector<double> millis;
  for (auto _ : state) {
    const QByteArray code = QByteArrayLiteral("SKU-") + QByteArray::number(pick(random));
    const qint64 before = units();
    field->setFocus();
    // From the scanner's first key to the line on the cart (a product scanned twice is one more on its line).
    const auto start = std::chrono::steady_clock::now();
    for (const char c : code) QTest::keyClick(field, c);
    QTest::keyClick(field, Qt::Key_Return);
    while (units() == before && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      QCoreApplication::processEvents();
    }
    const auto end = std::chrono::steady_clock::now();
    if (units() != before + 1) {
      QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
      const auto *label = notice ? notice->findChild<QLabel *>() : nullptr;
      state.SkipWithError(("the scan of " + code.toStdString() + " did not add its line: " +
                           (label ? label->text().toStdString() : std::string("no notice")))
                              .c_str());
      break;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (rig.cart().lineCount() >= 100) {
      state.PauseTiming();
      cart.clear();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
  }
  bench::reportTarget(state, "a wedge-typed SKU to its cart line on the pulled catalogue", millis, 5);
  memory.report(state, "the application's counter over the pulled 100,000 products, scanned", 200);
  cart.clear();
}
BENCHMARK(BM_RoadCatalogScan)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::road_catalog_bench
