// The cart state's operations on a 50-line cart with 20 promotions in force and the draft save armed (the
// debounce timer is started on every change and never fires here): each stays far below a frame. Each
// operation is a sample; the median, p95 and max are reported, without a target.
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"

#include <benchmark/benchmark.h>


namespace {

using namespace tavro;

struct BenchCart {
  BenchCart() {
    database = store.database();
    cart = std::make_unique<PosCartNotifier>(std::make_shared<DraftsRepository>(database, QStringLiteral("shop")),
                                             systemTimerFactory(), systemClock());
    const qint64 now = systemClock().nowMillis();
    QList<PromotionRule> rules;
    for (int i = 0; i < 20; ++i) {
      PromotionRule rule;
      rule.id = QStringLiteral("prm_%1").arg(i);
      rule.name = QStringLiteral("Promotion %1").arg(i);
      // Odd rules name a product and even ones a brand. Rule 1 names P2 and rule 19 names P38,
      // while rules 4 and 18 both name Brand 4, the brand of P25, which the benchmarks work on.
      rule.scopeType = i % 2 ? PromoScopeType::product : PromoScopeType::category;
      rule.scopeValue = i % 2 ? QStringLiteral("P%1").arg(i * 2) : QStringLiteral("Brand %1").arg(i % 7);
      rule.discountValue = 300 + 10 * i;
      // A day of 86,400,000 ms on either side of now keeps the rules in force for the whole run.
      rule.startsAt = now - 86400000;
      rule.endsAt = now + 86400000;
      rules.append(rule);
    }
    cart->setActivePromos(rules);
    for (int i = 0; i < 50; ++i) {
      Product product;
      product.id = QStringLiteral("P%1").arg(i);
      product.name = QStringLiteral("Product %1").arg(i);
      product.brand = QStringLiteral("Brand %1").arg(i % 7);
      product.sellingPriceMinor = Money(12000 + 37 * i);
      product.packSize = 30;
      product.uom = QStringLiteral("tablet");
      product.form = QStringLiteral("tablet");
      // The levels must agree with packSize: 3 strips of 10 tablets make 30.
      product.uomHierarchyJson = QStringLiteral(
          R"({"levels":[{"name":"box","contains_uom":"strip","conversion_factor":3},)"
          R"({"name":"strip","contains_uom":"tablet","conversion_factor":10},{"name":"tablet"}]})");
      Batch batch;
      batch.id = QStringLiteral("B%1").arg(i);
      batch.productId = product.id;
      batch.stockQty = 1000000;
      cart->addLine(product, batch, {1000000});
      products.append(product);
      batches.append(batch);
    }
  }
  // Declared first, so it is ready when the constructor body asks it for the database, and
  // destroyed last, after the cart that works on it.
  bench::BenchStore store{QStringLiteral("bench.sqlite3")};
  std::shared_ptr<AppDatabase> database;
  std::unique_ptr<PosCartNotifier> cart;
  QList<Product> products;
  QList<Batch> batches;
};

void BM_CartAddLineMerge(benchmark::State &state) {
  BenchCart bench;
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] {
    // The same product and batch filled this line in the constructor, so the call meets a line
    // already there.
    benchmark::DoNotOptimize(bench.cart->addLine(bench.products[25], bench.batches[25], {1000000}));
  }));
}
BENCHMARK(BM_CartAddLineMerge)->Unit(benchmark::kMicrosecond);

void BM_CartSetQty(benchmark::State &state) {
  BenchCart bench;
  qint64 qty = 1;
  // The quantity runs 2, 3 up to 9, then 1 and round again, so two calls in a row never ask for
  // the same one.
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { bench.cart->setQty(25, 1 + (qty++ % 9)); }));
}
BENCHMARK(BM_CartSetQty)->Unit(benchmark::kMicrosecond);

void BM_CartToggleLoose(benchmark::State &state) {
  BenchCart bench;
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] { benchmark::DoNotOptimize(bench.cart->toggleLoose(25, true)); }));
}
BENCHMARK(BM_CartToggleLoose)->Unit(benchmark::kMicrosecond);

void BM_CartSetLineUom(benchmark::State &state) {
  BenchCart bench;
  bool strip = false;
  bench::setFigureCounters(state, bench::sampleEachRun(state, [&] {
    // The flag flips before it is read: the first call asks for strip, the second for box, and no
    // call repeats the unit of the one before.
    bench.cart->setLineUom(25, (strip = !strip) ? QStringLiteral("strip") : QStringLiteral("box"));
  }));
}
BENCHMARK(BM_CartSetLineUom)->Unit(benchmark::kMicrosecond);

}  // namespace
