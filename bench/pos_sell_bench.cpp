// The sell screen's own budgets, measured on the real widgets offscreen:
//   BM_ScanToCartLine     a scanned barcode resolved to its product, batch and stock and put on a cart line by
//                         the search box, over a catalog of 100,000 products (budget 5 ms);
//   BM_CartLineAddRepaint a line added to a 50-line cart and the cart list rebuilt and painted (budget 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_kept.h"
#include "bench/bench_products.h"
#include "bench/bench_memory.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_list_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_search_p.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

namespace tavro::pos_sell_bench {

// Both benchmarks work on one shared Counter: a window and a provider container over a database
// seeded with this many products. Each puts its own widget into that window, times single cart
// additions with a steady clock, and deletes the widget at the end. The cart lives in the shared
// container and outlasts a benchmark, so each clears it before its first addition and again when
// done.
constexpr int kCatalogSize = 100000;

// Set during static initialisation, so the application exists before Counter builds its
// QMainWindow; Qt allows no widget without one. The pointer itself is not read here.
[[maybe_unused]] QApplication *const kPosSellBenchApplication = ::tavro::bench::benchApplication();

// A counter over a generated catalog: every product has a 13-digit barcode and one batch.
class Counter {
 public:
  // The static reference makes the seeding happen once, on the first call, though the library may
  // call a benchmark function several times to settle its iteration count. Plain new is used
  // because make_unique could not reach the private constructor.
  static Counter &instance() {
    static Counter &counter = bench::keep(std::unique_ptr<Counter>(new Counter));
    return counter;
  }

  ProviderContainer &container() { return *container_; }
  QMainWindow &window() { return window_; }
  // A valid EAN-13 (the mirror keeps only valid codes): "89", ten digits of i, the check digit.
  QString barcodeOf(int i) const {
    // For i = 42 this gives 890000000042. The weights 1 and 3 alternate from the left, so the sum
    // is 8 + 27 + 4 + 6 = 45 and the check digit is 5.
    const QString twelve = QStringLiteral("89%1").arg(i, 10, 10, QLatin1Char('0'));
    int sum = 0;
    for (int k = 0; k < 12; ++k) sum += (twelve.at(k).unicode() - u'0') * (k % 2 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten: i = 5 sums to 50, and
    // its check digit is 0.
    return twelve + QChar(u'0' + (10 - sum % 10) % 10);
  }

 private:
  Counter() {
    const QString path = store_.path();
    {
      // The rows are written through the store's own connection, which is closed at the end of
      // this block, before the container is given the same path.
      SqliteDatabase &db = store_.connection();
      bench::seedProducts(db, {
          .count = kCatalogSize,
          .id = [](int n) { return QStringLiteral("prd_%1").arg(n); },
          .product = [this](int n) -> bench::SeedColumns {
            // Called while Counter is still being constructed, which works because barcodeOf reads
            // no member. Both prices are equal and run from 1000 to 1499.
            return {{"sku", QStringLiteral("SKU%1").arg(n)}, {"name", QStringLiteral("Product %1").arg(n)},
                    {"barcode", barcodeOf(n)}, {"mrp_minor", 1000 + n % 500}, {"selling_price_minor", 1000 + n % 500},
                    {"pack_size", 1}};
          },
          .batchesPerProduct = 1,
          .batch = [](int, int) -> bench::SeedColumns { return {{"expiry_date", "2030-12-31"}, {"stock_qty", 1000000}}; },
          .batchId = [](const QString &, int n, int) { return QStringLiteral("bat_%1").arg(n); },
          .batchNo = [](int n, int) { return QStringLiteral("B%1").arg(n); },
      });
      // Run after the rows are in, so that SQLite's planner picks its indexes from statistics of
      // the full tables.
      db.exec(QStringLiteral("ANALYZE"));
      store_.close();
    }
    // The workspace, business type, site config and promotions are replaced by constants, with no
    // promotion in force, so the timings do not hang on where these normally come from.
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appDatabasePathProvider, path),
        overrideWith(activeWorkspaceProvider,
                     [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("bench-shop"), QString()}; }),
        overrideWith(businessTypeProvider, [](Ref &) { return BusinessVertical::supermarket; }),
        overrideWith(siteConfigProvider, [](Ref) -> QCoro::Task<SiteConfig> { co_return fallbackSiteConfig(); }),
        overrideWith(activePromotionsProvider, [](Ref) -> QCoro::Task<QList<PromotionRule>> { co_return QList<PromotionRule>{}; }),
    });
    while (!readyAppDatabase(container_->read(appDatabaseProvider))) QCoreApplication::processEvents();
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.resize(1200, 800);
  }

  // Members are destroyed in reverse order: the window with its widgets goes before the container
  // those widgets were given, and the container before the store whose file it reads.
  bench::BenchStore store_;
  std::unique_ptr<ProviderContainer> container_;
  QMainWindow window_;
};

void BM_ScanToCartLine(benchmark::State &state) {
  Counter &counter = Counter::instance();
  const bench::PageMemory memory;  // what the counter's page over the 100,000 products takes
  auto *search = new PosSearch(counter.container(), &counter.window());
  counter.window().setCentralWidget(search);
  counter.window().show();
  QCoreApplication::processEvents();
  PosCartNotifier &cart = counter.container().notifier(posCartProvider);
  cart.clear();
  // The fixed seed gives the same sequence of products each time the function is called, so runs
  // can be compared.
  std::mt19937 random(77);
  std::uniform_int_distribution<int> pickProduct(0, kCatalogSize - 1);
  std::vector<double> millis;
  for (auto _ : state) {
    const QString code = counter.barcodeOf(pickProduct(random));
    // Units are summed instead of counting lines, because a repeated product raises a quantity and
    // leaves the line count as it was.
    const auto units = [&] {
      qint64 sum = 0;
      for (const CartLine &line : counter.container().read(posCartProvider).lines) sum += line.qty;
      return sum;
    };
    const qsizetype before = counter.container().read(posCartProvider).lineCount();
    const qint64 unitsBefore = units();
    const auto start = std::chrono::steady_clock::now();
    // Nothing asks a question on this path: the scan completes within the call.
    search->resolveAndAdd(code);
    const auto end = std::chrono::steady_clock::now();
    // A product scanned twice is one more on its line.
    if (units() != unitsBefore + 1) {
      // On failure the notice on screen, if there is one, becomes part of the error, since it can
      // tell why the scan was refused.
      QWidget *notice = AppSnackBarMessenger::of(&counter.window()).currentNotice();
      const QString text = notice ? notice->findChild<QLabel *>()->text() : QStringLiteral("no notice");
      state.SkipWithError(("the scan did not add its line: " + text.toStdString()).c_str());
      // Leaving by break and not by return lets the cart be cleared and the search box deleted
      // below.
      break;
    }
    millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    // Keeps the cart below 150 lines between scans, so samples come from carts of bounded size.
    // The scan's own time is already stored; the pause keeps the clearing out of the benchmark's
    // time as well.
    if (before + 1 >= 150) {
      state.PauseTiming();
      cart.clear();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
  }
  bench::reportTarget(state, "a scanned code over 100,000 products to its cart line", millis, 5);
  // Reported while the search box still exists and before the cart is cleared, so that the page is
  // still in memory when it is measured.
  memory.report(state, "counter search page over 100,000 products, scanned", 200);
  cart.clear();
  delete search;
}
BENCHMARK(BM_ScanToCartLine)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CartLineAddRepaint(benchmark::State &state) {
  Counter &counter = Counter::instance();
  const bench::PageMemory memory;
  auto *list = new PosCartList(counter.container(), &counter.window());
  counter.window().setCentralWidget(list);
  counter.window().show();
  PosCartNotifier &cart = counter.container().notifier(posCartProvider);
  cart.clear();
  auto repository = counter.container().read(productRepositoryProvider);
  auto lookups = counter.container().read(counterLookupsProvider);
  // Reads the product and its default batch from the database on each call, so both lookups are
  // part of the time measured in the loop. Ids prd_0 to prd_99999 exist.
  const auto addProduct = [&](int i) {
    const Product product = *repository->findById(QStringLiteral("prd_%1").arg(i));
    const Batch batch = *lookups->pickDefaultBatch(product.id);
    cart.addLine(product, batch, {batch.stockQty});
  };
  // Products 0 to 49 are added and painted before the loop, so the first sample does not pay for
  // building the whole list.
  for (int i = 0; i < 50; ++i) addProduct(i);
  QCoreApplication::processEvents();
  list->repaint();
  std::vector<double> millis;
  // Starts just past the products already in the cart, so each timed addition makes a new line and
  // does not merge into an old one.
  int next = 50;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    addProduct(next++);
    QCoreApplication::processEvents();  // the list rebuilds after the change
    list->repaint();
    const auto end = std::chrono::steady_clock::now();
    millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    state.PauseTiming();
    // The line just added sits at index 50, behind the fifty fixed ones. Removing it with the
    // timer paused, and letting the list rebuild, gives the next sample the same start.
    cart.removeLine(50);
    QCoreApplication::processEvents();
    // Products 50 to 5000 are used in turn, then 50 again, whose line was removed long before.
    if (next > 5000) next = 50;
    state.ResumeTiming();
  }
  // Each pass ends with its line removed and events processed, so a list that followed the cart
  // shows exactly 50 rows here.
  if (list->rowCount() != 50) state.SkipWithError("the list does not show the cart");
  bench::reportTarget(state, "a line added to a 50-line cart and the list painted", millis, 16);
  memory.report(state, "counter cart page over 100,000 products", 200);
  cart.clear();
  delete list;
}
BENCHMARK(BM_CartLineAddRepaint)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::pos_sell_bench
