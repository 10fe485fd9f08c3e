// The receiving pickers on the real widgets offscreen against a loopback server.
//
// BM_PoPickKeystroke: a key typed into the purchase-order sheet's search over 100 loaded orders (the rows
// shown and hidden, the sheet laid out and painted); the target is a frame, 16 ms at the 95th percentile.
// BM_SupplierAnswerLaidOut: a page of 50 suppliers answered to the supplier sheet and laid out as rows
// and painted, from the reload to the last row placed; likewise under 16 ms.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

namespace tavro::receiving_pickers_bench {

using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Times two picker sheets, each run having its own rig with a loopback server and an empty host
// page. The server's answer is set before the sheet opens, and timing starts once a known row is
// visible. One benchmark then types into a loaded list, while the other makes the sheet fetch and
// build its rows again. Both end by closing the sheet and then awaiting the task that showing it
// returned.
[[maybe_unused]] QApplication *const kReceivingPickersBenchApplication = ::tavro::bench::benchApplication();

// Wraps the rows in the envelope of a list answer. With has_more false the answer is a complete
// list, with no further page to fetch.
LoopbackHttpResponse pickersPage(const Json &items) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}, {"has_more", false}}}});
}

void closeSheets(receiving_test::ReceivingRig &rig) {
  // Looks at direct children only, so overlays nested deeper are left alone. Those already closed
  // but not yet deleted are skipped.
  for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!o->isClosed()) o->closePanel();
  }
}

void BM_PoPickKeystroke(benchmark::State &state) {
  receiving_test::ReceivingRig rig;
  static const char *const kStatuses[] = {"sent", "partially_received", "draft", "received"};
  Json orders = Json::array();
  for (int n = 0; n < 100; ++n) {
    // Numbers run from PO-DHK-2026-1000 to PO-DHK-2026-1099 and the four statuses come round
    // evenly, 25 orders each. One supplier name in three is Bengali, so painting has to shape both
    // scripts.
    orders.push_back(Json{{"id", "po_" + std::to_string(n)}, {"po_no", "PO-DHK-2026-" + std::to_string(1000 + n)},
                          {"supplier_name", n % 3 ? "Square Pharmaceuticals Ltd." : "মেসার্স ঢাকা ফার্মা ডিস্ট্রিবিউশন"},
                          {"status", kStatuses[n % 4]}, {"total_minor", 1'234'500 + n}});
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), pickersPage(orders));
  rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900});
  auto picked = showPoPickSheet(rig.window(), *rig.container);
  rig.settleUntil([&] { return rig.visible(QStringLiteral("po-pick-po_0")) != nullptr; });
  auto *search = rig.visible<QLineEdit>(QStringLiteral("po-pick-search"));
  // The top-level window that holds the field, so a repaint covers the rows as well as the search
  // box.
  QWidget *panel = search->window();
  std::vector<double> samples;
  // Apart from case, all 100 order numbers contain this text.
  const QString keys = QStringLiteral("dhk-2026-10");
  int at = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // The first 11 steps type the text and the next 11 delete it one character at a time, so both
    // narrowing and widening the list are timed.
    if (at < keys.size()) {
      QTest::keyClick(search, keys.at(at).toLatin1());
    } else {
      QTest::keyClick(search, Qt::Key_Backspace);
    }
    // One cycle is 22 steps, so 220 iterations make ten full cycles. At the wrap the field is
    // cleared, so that typing starts again from nothing.
    at = (at + 1) % (2 * int(keys.size()));
    if (at == 0) search->clear();
    // Delivers the posted events, layout requests among them, before painting; repaint() then
    // draws at once where update() would only ask for it.
    QCoreApplication::sendPostedEvents();
    panel->repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "purchase-order sheet keystroke over 100 orders", samples, 16);
  // The sheet must be closed before its task is awaited, as nobody picks an order here to finish
  // it.
  closeSheets(rig);
  test::awaitTask(std::move(picked));
}
BENCHMARK(BM_PoPickKeystroke)->Unit(benchmark::kMillisecond)->Iterations(220);

void BM_SupplierAnswerLaidOut(benchmark::State &state) {
  receiving_test::ReceivingRig rig;
  Json suppliers = Json::array();
  for (int n = 0; n < 50; ++n) {
    suppliers.push_back(Json{{"id", "sup_" + std::to_string(n)},
                             {"name", n % 2 ? "Square Pharmaceuticals Ltd. — Dhanmondi depot " + std::to_string(n)
                                            : "মেসার্স ঢাকা ফার্মাসিউটিক্যালস ডিস্ট্রিবিউশন লিমিটেড " + std::to_string(n)},
                             {"phone", "0171100" + std::to_string(1000 + n)}});
  }
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), pickersPage(suppliers));
  rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900});
  auto picked = showSupplierPickSheet(*rig.container, rig.window());
  // Row 49 is the last of the 50, so seeing it means the list has been filled to its end.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-pick-sup_49")) != nullptr; });
  QWidget *panel = rig.visible(QStringLiteral("supplier-pick-search"))->window();
  std::vector<double> samples;
  for (auto _ : state) {
    const int before = rig.server.requestCount();
    // Kept only to be compared with the new row. It must not be used after the reload, which may
    // delete it.
    QAbstractButton *old = rig.visible<QAbstractButton>(QStringLiteral("supplier-pick-sup_49"));
    QElapsedTimer timer;
    timer.start();
    // Raising the counter is what sets off the sheet's reload, so the sample covers the request
    // and its answer as well as the rows.
    rig.container->update(purchasingCacheBumpProvider, [](int n) { return n + 1; });
    // Spins without sleeping, so that the figure is the work and not the waits between looks.
    QElapsedTimer limit;
    limit.start();
    // The five-second limit keeps a reload that never shows its rows from hanging the run.
    while (limit.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      QAbstractButton *row = rig.visible<QAbstractButton>(QStringLiteral("supplier-pick-sup_49"));
      // The old row may stay visible while the answer is on its way, so its presence alone proves
      // nothing. The wait ends when the server has had a new request and a different button stands
      // for the last supplier.
      if (rig.server.requestCount() > before && row && row != old) break;
    }
    panel->repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "supplier sheet page of 50 laid out", samples, 16);
  closeSheets(rig);
  test::awaitTask(std::move(picked));
}
BENCHMARK(BM_SupplierAnswerLaidOut)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::receiving_pickers_bench
