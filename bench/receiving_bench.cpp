// The product page and the receipt line sheet on the real widgets offscreen over real database files.
//
// BM_ProductPageFirstPaint: a product with 500 lots read from the store, its page built and painted once;
// the target is under 50 ms.
// BM_LineSheetKeystroke: the line sheet's search as typed over 100,000 products (the exact code lookup first,
// then the full-text search of 30 rows), over the prefixes a user types on the way to five products; reports
// the 95th percentile of one keystroke beside the counter search's 16 ms frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_kept.h"
#include "bench/bench_products.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::receiving_bench {

// Times a product page's first paint and a line sheet's search, each over its own shop that is
// seeded once and kept. A shop fills a database file, closes it and lets the app's providers open
// it again by path, so reads take the app's own route. The page benchmark drops the cached product
// before each build, while the keystroke benchmark keeps one sheet and calls its search handler
// directly.
[[maybe_unused]] QApplication *const kReceivingBenchApplication = ::tavro::bench::benchApplication();

// A shop database filled by `fill`, with a container over it for a signed-in owner.
class ReceivingShop {
 public:
  template <class Fill>
  explicit ReceivingShop(Fill fill) {
    // Taken before the store is closed; the container opens the same file by this path.
    const QString path = store_.path();
    fill(store_.connection());
    // The seeding connection is closed first, so the app's own connection is the one that works on
    // the file.
    store_.close();
    AuthUser owner;
    owner.id = QStringLiteral("usr_owner");
    owner.role = QStringLiteral("owner");
    // Workspace, user, business type and promotions are fixed here, so the screens need no sign-in
    // and get an empty list of promotions.
    container_ = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appDatabasePathProvider, path),
        overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("bench-shop"), QString()}; }),
        overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
        overrideWith(businessTypeProvider, [](Ref &) { return BusinessVertical::virarozi; }),
        overrideWith(activePromotionsProvider, [](Ref) -> QCoro::Task<QList<PromotionRule>> { co_return QList<PromotionRule>{}; }),
    });
    while (!readyAppDatabase(container_->read(appDatabaseProvider))) QCoreApplication::processEvents();
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.resize(1240, 900);
    window_.show();
  }
  ProviderContainer &container() { return *container_; }
  QMainWindow &window() { return window_; }

 private:
  // The order of these members matters when the shop is destroyed: the window with its screens
  // goes first, then the container they use, then the store under it.
  bench::BenchStore store_;
  std::unique_ptr<ProviderContainer> container_;
  QMainWindow window_;
};

void BM_ProductPageFirstPaint(benchmark::State &state) {
  // The static reference means the seeding is done once, even if the function is entered again.
  static ReceivingShop &shop = bench::keep(std::make_unique<ReceivingShop>([](SqliteDatabase &db) {
    bench::seedProducts(db, {
        .count = 1,
        .id = [](int) { return QStringLiteral("p1"); },
        .product = [](int) -> bench::SeedColumns {
          return {{"sku", "SKU1"}, {"name", "Napa Extend"}, {"mrp_minor", 12000}, {"selling_price_minor", 11000}, {"pack_size", 10}};
        },
        .batchesPerProduct = 500,
        .batch = [](int, int k) -> bench::SeedColumns {
          // Lot 0 expires on 2027-01-01 and lot 499 on 2028-05-14, a day apart from lot to lot.
          // Stock runs from 10 to 59 and cost from 900 to 1099, so the rows differ in more than
          // their date.
          return {{"expiry_date", QDate(2027, 1, 1).addDays(k).toString(Qt::ISODate)},
                  {"stock_qty", qint64(10 + k % 50)},
                  {"cost_minor", qint64(900 + k % 200)}};
        },
        .batchId = [](const QString &, int, int k) { return QStringLiteral("b%1").arg(k); },
        .batchNo = [](int, int k) { return QStringLiteral("NX-%1").arg(k); },
    });
  }));
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    // Without this the provider could answer from the previous round, and the sample would leave
    // out reading the lots.
    shop.container().invalidate(productDetailProvider(QStringLiteral("p1")));
    auto *page = new ProductDetailScreen(shop.container(), nullptr, QStringLiteral("p1"), &shop.window());
    // The window takes ownership of the page. The batches section appears once the product has
    // been read, so the loop below turns events until then and that wait is part of the sample.
    shop.window().setCentralWidget(page);
    while (!page->findChild<QWidget *>(QStringLiteral("product-batches-section"))) QCoreApplication::processEvents();
    // Grabbing the whole window forces layout and painting now, rather than at some later paint
    // event.
    QImage painted = shop.window().grab().toImage();
    timed.stop();
    benchmark::DoNotOptimize(painted);
    state.PauseTiming();
    // Replacing the central widget only schedules the old page for deletion. The deferred deletes
    // are then sent by hand, so pages do not build up from one round to the next, and all this
    // stays off the clock.
    shop.window().setCentralWidget(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "product page with 500 lots first painted", samples, 50);
}
BENCHMARK(BM_ProductPageFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LineSheetKeystroke(benchmark::State &state) {
  static ReceivingShop &shop = bench::keep(std::make_unique<ReceivingShop>([](SqliteDatabase &db) {
    static const char *const kStems[] = {"Napa", "Seclo", "Ace", "Monas", "Fexo", "Rolac", "Maxpro", "Alatrol"};
    bench::seedProducts(db, {
        .id = [](int n) { return QStringLiteral("prd_%1").arg(n); },
        .product = [](int n) -> bench::SeedColumns {
          // Product 42 takes stem 42 % 8 = 2 and the strength "42 mg". As 8 and 997 share no
          // factor, a name comes back only after 7,976 products, while each stem covers an eighth
          // of the shop and so gives a wide prefix match.
          return {{"sku", QStringLiteral("SKU-%1").arg(n)}, {"name", QStringLiteral("%1 %2 mg").arg(QLatin1String(kStems[n % 8])).arg(n % 997)},
                  {"generic_name", QStringLiteral("Generic %1").arg(n % 311)}, {"mrp_minor", 100}, {"selling_price_minor", 90}};
        },
    });
    // SQLite gathers its planner statistics from the rows present, so this has to come after the
    // seeding.
    db.exec(QStringLiteral("ANALYZE"));
  }));
  std::optional<BatchReceivePendingLine> done;
  auto *sheet = new BatchReceiveLineSheet(shop.container(), [&done](std::optional<BatchReceivePendingLine> line) { done = line; },
                                          &shop.window());
  shop.window().setCentralWidget(sheet);
  QCoreApplication::processEvents();
  // Mixes broad prefixes, a name with the start of a number, and codes. "SKU-42" is a whole code
  // and also the start of "SKU-4242", so it has both an exact match and longer neighbours. The 20
  // texts over five iterations give 100 samples.
  const QStringList typed{QStringLiteral("N"),    QStringLiteral("Na"),    QStringLiteral("Nap"),    QStringLiteral("Napa"),
                          QStringLiteral("S"),    QStringLiteral("Se"),    QStringLiteral("Sec"),    QStringLiteral("Seclo"),
                          QStringLiteral("Mo"),   QStringLiteral("Mon"),   QStringLiteral("Monas 1"), QStringLiteral("Fex"),
                          QStringLiteral("Fexo"), QStringLiteral("Fexo 12"), QStringLiteral("SKU-4"), QStringLiteral("SKU-42"),
                          QStringLiteral("SKU-4242"), QStringLiteral("Ala"), QStringLiteral("Alat"), QStringLiteral("Alatrol 5")};
  std::vector<double> millis;
  for (auto _ : state) {
    for (const QString &text : typed) {
      QElapsedTimer timer;
      timer.start();
      // The handler is called without going through the text field, so the figure holds what it
      // does before returning and no key handling or painting.
      sheet->onSearchChanged(text);
      millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
  }
  bench::reportTarget(state, "receipt line sheet keystroke over 100,000 products", millis, 16);
}
BENCHMARK(BM_LineSheetKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace tavro::receiving_bench
