// The units screens' budgets, measured on the real widgets offscreen over a real database file:
//   BM_UsedStockSearchKeystroke  one keystroke in the used-stock search over 500 used devices: the list
//                                filtered in memory and its first rows made again (budget 16 ms).
//   BM_UnitsRegisterChipChange   a state chip of a product with 20,000 units: the grouped counts, one page of
//                                25 and its tiles (budget 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "bench/bench_stats.h"
#include "bench/bench_application.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/screens/inventory/used_stock_screen_p.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

namespace tavro::used_units_bench {

[[maybe_unused]] QApplication *const kUnitsBenchApplication = ::tavro::bench::benchApplication();

receiving_test::RigOptions gadgetRig() {
  receiving_test::RigOptions options;
  options.vertical = BusinessVertical::gadget;
  return options;
}

void seedUnits(receiving_test::ReceivingRig &rig, int count, bool used) {
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy S23 Ultra"), {{"inventory_mode", "serialized"}});
  const QDateTime received(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
  bench::seedRows(rig.db(), "product_units", count, [&](int i) -> bench::SeedColumns {
    return {{"workspace_id", "shop"},
            {"id", QStringLiteral("u%1").arg(i)},
            {"product_id", "p1"},
            {"status", i % 7 == 0 ? "sold" : "in_stock"},
            {"imei", QStringLiteral("3569380%1").arg(i, 8, 10, QLatin1Char('0'))},
            {"color", i % 2 ? "Black" : "Lavender"},
            {"storage", "256GB"},
            {"is_used", qint64(used ? 1 : i % 2)},
            {"selling_price_minor", 9999900},
            {"condition_grade", "like_new"},
            {"battery_health_pct", 88},
            {"received_at", received.addSecs(i * 60).toString(Qt::ISODateWithMs)},
            {"updated_at", "2026-01-01T00:00:00.000Z"}};
  });
}

void BM_UsedStockSearchKeystroke(benchmark::State &state) {
  receiving_test::ReceivingRig rig(gadgetRig());
  seedUnits(rig, 500, true);
  auto *screen = rig.show([&](QWidget *parent) { return new UsedStockScreen(*rig.container, rig.router.get(), std::nullopt, parent); },
                          {1000, 800});
  rig.settleUntil([&] { return rig.visible(QStringLiteral("used-stock-row-u0")) != nullptr; });
  auto *field = rig.visible<QLineEdit>(QStringLiteral("used-stock-search"));
  // Typing "black" and back: each step a keystroke's worth of filtering and rows.
  const QStringList steps{QStringLiteral("b"), QStringLiteral("bl"), QStringLiteral("bla"), QStringLiteral("blac"),
                          QStringLiteral("black"), QStringLiteral("blac"), QStringLiteral("bla"), QStringLiteral("bl"), QString()};
  qsizetype step = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    field->setText(steps.at(step++ % steps.size()));
    QCoreApplication::processEvents();
    // The event loop deletes the rows a rebuild let go of each turn; processEvents alone never does, and the
    // hidden rows would pile up and slow every later step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bench::reportTarget(state, "used stock search keystroke over 500 devices", samples, 16);
  (void)screen;
}
BENCHMARK(BM_UsedStockSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_UnitsRegisterChipChange(benchmark::State &state) {
  receiving_test::ReceivingRig rig(gadgetRig());
  seedUnits(rig, 20000, false);
  Product product;
  product.id = QStringLiteral("p1");
  product.name = QStringLiteral("Galaxy S23 Ultra");
  ProductUnitsSection *section =
      rig.show([&](QWidget *parent) { return new ProductUnitsSection(*rig.container, product, {}, parent); }, {1000, 2400});
  bool sold = false;
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    section->setState(sold ? QStringLiteral("sold") : QStringLiteral("in_stock"));
    sold = !sold;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bench::reportTarget(state, "units register state chip over 20,000 units", samples, 16);
}
BENCHMARK(BM_UnitsRegisterChipChange)->Unit(benchmark::kMillisecond);

}  // namespace tavro::used_units_bench
