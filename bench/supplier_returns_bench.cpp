// The supplier returns on the real widgets offscreen.
//
// BM_SupplierReturnsAppendPage: 1,000 returns loaded and scrolled to their end, where "Load more" is; one
// further page of 50 appended (the cards the view reaches made and what changed painted in the shown
// window); the target is under 16 ms.
// BM_SupplierReturnQuantityKeystroke: a new return over a supplier group of 1,000 batch lines, one digit
// typed into a quantity field (the held quantity, the total and the create button updated, what changed
// painted in the shown window); the target is under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen_p.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

namespace tavro::supplier_returns_bench {

using supplier_returns_test::ReturnsRig;
using supplier_returns_test::ReturnsRigOptions;

[[maybe_unused]] QApplication *const kSupplierReturnsBenchApplication = ::tavro::bench::benchApplication();

SupplierReturnsPageDto benchPage(int from, int count) {
  SupplierReturnsPageDto page;
  for (int i = from; i < from + count; ++i) {
    SupplierReturnSummaryDto row;
    row.id = QStringLiteral("sr_%1").arg(i);
    row.returnNo = QStringLiteral("SR-2026-%1").arg(i, 5, 10, QLatin1Char('0'));
    row.supplierName = QStringLiteral("স্কয়ার ফার্মাসিউটিক্যালস %1").arg(i);
    row.status = i % 3 == 0 ? QStringLiteral("draft") : QStringLiteral("finalized");
    row.totalMinor = 12'345 * (i + 1);
    row.createdAt = 1'797'000'000 - i * 3600;
    page.items.append(row);
  }
  page.nextCursor = QStringLiteral("c");
  return page;
}

void BM_SupplierReturnsAppendPage(benchmark::State &state) {
  ReturnsRigOptions options;
  options.withApi = false;
  ReturnsRig rig(options);
  std::vector<double> samples;
  for (auto _ : state) {
    state.PauseTiming();
    auto *screen = rig.show([&](QWidget *parent) { return new SupplierReturnsScreen(*rig.container, rig.router.get(), parent); }, {900, 860});
    screen->applyPage(benchPage(0, 1000), false);
    rig.settle(30);
    // Scrolled as a cashier scrolls, until the last loaded card and "Load more" are in view.
    auto *list = rig.find<QScrollArea>(QStringLiteral("returns-list"));
    auto *more = rig.find<QPushButton>(QStringLiteral("returns-load-more"));
    for (int step = 0; step < 2000 && !(more->isVisible() && list->verticalScrollBar()->value() == list->verticalScrollBar()->maximum()); ++step) {
      list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
      QCoreApplication::processEvents();
    }
    if (rig.find<QWidget>(QStringLiteral("return-row-sr_999")) == nullptr) {
      state.SkipWithError("the loaded list was not made to its end");
      break;
    }
    rig.window()->grab();
    state.ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    screen->applyPage(benchPage(1000, 50), true);
    QCoreApplication::processEvents();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    if (rig.find<QWidget>(QStringLiteral("return-row-sr_1000")) == nullptr) {
      state.SkipWithError("the appended page's first card was not made");
      break;
    }
    rig.closeWindow();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "supplier returns page appended to 1,000", samples, 16);
}
BENCHMARK(BM_SupplierReturnsAppendPage)->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_SupplierReturnQuantityKeystroke(benchmark::State &state) {
  ReturnsRigOptions options;
  options.withApi = false;
  ReturnsRig rig(options);
  ReturnableStockDto stock;
  ReturnableSupplierGroupDto group;
  group.supplierId = QStringLiteral("sup_sq");
  group.supplierName = QStringLiteral("Square Pharmaceuticals Ltd.");
  for (int i = 0; i < 1000; ++i) {
    ReturnableBatchLineDto line;
    line.batchId = QStringLiteral("b%1").arg(i);
    line.batchNo = QStringLiteral("NP-%1").arg(i);
    line.productId = QStringLiteral("p%1").arg(i);
    line.productName = QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা %1").arg(i);
    line.qtyOnHand = 500;
    line.costMinor = 1'850 + i;
    line.daysUntilExpiry = i % 200;
    line.bucket = QStringLiteral("soon");
    group.batchLines.append(line);
  }
  group.batchCount = 1000;
  stock.suppliers.append(group);
  auto *screen = rig.show([&](QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), QStringLiteral("sup_sq"), parent); },
                          {900, 860});
  screen->applyStock(stock);
  rig.settle(50);
  auto *field = rig.find<QLineEdit>(QStringLiteral("return-qty-b0"));
  rig.settle(30);
  std::vector<double> samples;
  int digit = 1;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    field->clear();
    QTest::keyClick(field, char('0' + digit));
    // The frame as the shown window makes it: the posted layout requests, then the paint of what changed.
    QCoreApplication::processEvents();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    digit = digit % 9 + 1;
  }
  bench::reportTarget(state, "supplier return quantity keystroke over 1,000 lines", samples, 16);
  state.counters["total_minor"] = double(screen->totalMinor());
}
BENCHMARK(BM_SupplierReturnQuantityKeystroke)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::supplier_returns_bench
