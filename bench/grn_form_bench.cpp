// The stock receipt form on the real widgets offscreen against a loopback server.
//
// BM_GrnFormPrefillFromOrder: an order of 500 outstanding lines answered to the form and its lines laid out
// and painted, from the load to the last row placed; the target is under 50 ms.
// BM_GrnFormShippingKeystroke: a key typed into the shipping field of a form of 500 lines (every figure, the
// bill charges and the totals box follow); the target is a frame, 16 ms at the 95th percentile.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen_p.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

namespace tavro::grn_form_bench {

using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

[[maybe_unused]] QApplication *const kGrnFormBenchApplication = ::tavro::bench::benchApplication();

// Why the rows the form shows (scrolled to the end, so that every row is made) differ from the order's
// outstanding lines in order, or the goods total from their sum; empty when they agree. Rows made as the
// form scrolls must show what a form of every row showed.
QString grnRowsMismatch(GrnNewScreen *screen, test::ScreenRig &rig) {
  const QList<GoodsReceiptLineInput> &lines = screen->lines();
  if (lines.size() != 500) return QStringLiteral("%1 lines").arg(lines.size());
  QScrollArea *scroll = nullptr;
  for (QWidget *up = rig.find(QStringLiteral("grn-new-line-0")); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea *>(up);
  if (!scroll) return QStringLiteral("no rows");
  for (int turn = 0; turn < 500 && !rig.find(QStringLiteral("grn-new-line-499")); ++turn) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    rig.settle(1);
  }
  qint64 goods = 0;
  for (int n = 0; n < 500; ++n) {
    const qint64 qty = (10 + n % 7) - n % 3;
    const qint64 cost = 1'850'000 + n;
    goods += qty * cost;
    QWidget *row = rig.visible(QStringLiteral("grn-new-line-%1").arg(n));
    if (!row) return QStringLiteral("row %1 not shown").arg(n);
    const auto *title = row->findChild<QLabel *>(QStringLiteral("grn-new-line-title"));
    const auto *detail = row->findChild<QLabel *>(QStringLiteral("grn-new-line-detail"));
    if (!title || title->text() != QStringLiteral("Galaxy A15 8/256 %1").arg(n)) return QStringLiteral("row %1's title").arg(n);
    // "Tk 18,500.00": the cost in whole taka and paisa with the thousands grouped.
    QString taka = QString::number(cost / 100);
    for (int at = int(taka.size()) - 3; at > 0; at -= 3) taka.insert(at, QLatin1Char(','));
    const QString expected = QStringLiteral("%1 × Tk %2.%3").arg(qty).arg(taka).arg(cost % 100, 2, 10, QLatin1Char('0'));
    if (!detail || detail->text() != expected) return QStringLiteral("row %1 shows \"%2\"").arg(n).arg(detail ? detail->text() : QString());
  }
  if (screen->figures().goodsMinor != goods) return QStringLiteral("goods total");
  return {};
}

// A gadget shop (no expiry dates, so every prefilled line is complete) with an order of 500 lines.
struct GrnBenchShop {
  GrnBenchShop() : rig(options()) {
    Json lines = Json::array();
    for (int n = 0; n < 500; ++n) {
      lines.push_back(Json{{"id", "pol_" + std::to_string(n)}, {"product_id", "prd_" + std::to_string(n)},
                           {"product_name", "Galaxy A15 8/256 " + std::to_string(n)}, {"qty_ordered", 10 + n % 7},
                           {"qty_received", n % 3}, {"unit_cost_minor", 1'850'000 + n}, {"vat_minor", 321'900 + n}});
    }
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_big"),
                     LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"id", "po_big"}, {"po_no", "PO-500"},
                                                                                      {"supplier_id", "sup_1"}, {"supplier_name", "Samsung BD"},
                                                                                      {"branch_id", ""}, {"lines", lines}}}}));
    rig.bindBranch(QStringLiteral("brn_main"));
    screen = rig.show([&](QWidget *parent) { return new GrnNewScreen(*rig.container, rig.router.get(), {}, parent); }, {900, 900});
  }
  static receiving_test::RigOptions options() {
    receiving_test::RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  receiving_test::ReceivingRig rig;
  GrnNewScreen *screen = nullptr;
};

void BM_GrnFormPrefillFromOrder(benchmark::State &state) {
  GrnBenchShop shop;
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    test::awaitTask(shop.screen->loadPo(QStringLiteral("po_big")));
    shop.screen->window()->grab();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    shop.rig.settle(20);
    state.ResumeTiming();
  }
  state.counters["lines"] = double(shop.screen->lines().size());
  bench::reportTarget(state, "stock receipt form of 500 lines prefilled from an order", samples, 50);
  if (const QString wrong = grnRowsMismatch(shop.screen, shop.rig); !wrong.isEmpty()) state.SkipWithError(wrong.toStdString().c_str());
}
BENCHMARK(BM_GrnFormPrefillFromOrder)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GrnFormShippingKeystroke(benchmark::State &state) {
  GrnBenchShop shop;
  test::awaitTask(shop.screen->loadPo(QStringLiteral("po_big")));
  shop.rig.settle(20);
  auto *shipping = shop.rig.visible<QLineEdit>(QStringLiteral("grn-new-shipping-cost"));
  shipping->setFocus();
  const QString keys = QStringLiteral("1250.75");
  std::vector<double> samples;
  int at = 0;
  for (auto _ : state) {
    if (at == keys.size()) {
      state.PauseTiming();
      shipping->clear();
      at = 0;
      state.ResumeTiming();
    }
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(shipping, keys.at(at++).toLatin1());
    shipping->window()->grab();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "stock receipt form shipping keystroke over 500 lines", samples, 16);
}
BENCHMARK(BM_GrnFormShippingKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::grn_form_bench
