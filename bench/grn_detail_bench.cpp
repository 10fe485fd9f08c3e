// The stock receipt detail on the real widgets offscreen against a loopback server.
//
// BM_GrnDetailFirstPaint: a receipt of 500 lines fetched from the loopback server, its page built and the
// window painted, from opening the page to the first paint of its body; the target is under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tests/tavrolinde_mobile/screens/purchasing/grn_detail/grn_detail_rig.h"

namespace tavro::grn_detail_bench {

using grn_detail_test::dataAnswer;
using grn_detail_test::GrnDetailRig;
using Json = nlohmann::ordered_json;

// Opens the same 500-line receipt again and again, timing each opening from the page's
// construction until its body is visible and the window has been grabbed. The rig supplies the
// server, router and provider container, and one host window outlives every page. After a sample
// is taken, the timer is paused for the rest: the last run also scrolls through the page and
// compares each line with the data served, then the page is deleted and its provider invalidated.
// A mismatch is kept as text and reported after the loop.
[[maybe_unused]] QApplication *const kGrnDetailBenchApplication = ::tavro::bench::benchApplication();

void BM_GrnDetailFirstPaint(benchmark::State &state) {
  GrnDetailRig rig;
  Json lines = Json::array();
  for (int n = 0; n < 500; ++n) {
    lines.push_back(Json{{"id", "grl_" + std::to_string(n)}, {"product_id", "prd_" + std::to_string(n)},
                         {"product_name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা " + std::to_string(n)}, {"product_sku", "SKU-" + std::to_string(n)},
                         {"batch_no", "NX-" + std::to_string(2600 + n)}, {"expiry_date", 1'830'000'000 + n * 86400},
                         {"qty_received", 10 + n % 7}, {"unit_cost_minor", 1'850 + n}, {"vat_minor", n % 2 ? 0 : 120},
                         {"batch_id", "bat_" + std::to_string(n)}, {"batch_stock_qty", 100 + n}, {"batch_cost_minor", 1'900 + n}});
  }
  Json receipt{{"id", "grn_big"}, {"grn_no", "GRN-500"}, {"supplier_id", "sup_1"}, {"supplier_name", "Square Pharmaceuticals Ltd."},
               {"branch_id", "brn_1"}, {"status", "draft"}, {"total_minor", 95'000'000}, {"received_at", 1'797'000'000}, {"lines", lines}};
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_big"), dataAnswer(receipt));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_big/attachments"), dataAnswer(Json{{"items", Json::array()}}));
  rig.router->go(QStringLiteral("/home/purchasing"));
  // One window for every run: the page is what is measured, not the window around it.
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {900, 900});
  auto *column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  std::vector<double> samples;
  int cards = 0;
  benchmark::IterationCount runs = 0;
  QString wrong;
  int lastY = -1;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    auto *screen = new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_big"), host);
    column->addWidget(screen);
    screen->show();
    // The body appears only once the receipt has been answered, so events are processed until it
    // is visible. The 5,000 ms limit keeps a failed load from hanging the run; the sample then
    // exceeds five seconds and misses the target plainly.
    while (!rig.visible(QStringLiteral("grn-detail-body")) && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Grabbing renders the window into a pixmap at once, so layout and painting fall inside the
    // sample instead of waiting for a later paint event.
    host->window()->grab();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    // Read before the scrolling below, which makes more cards, so the counter tells how many the
    // first paint needed.
    cards = screen->lineCardsMade();
    state.PauseTiming();
    if (++runs == state.max_iterations) {
      // Scrolled to the end, the cards made on the way show every line in order, as a page of every card did.
      auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("grn-detail-scroll"));
      // The scroll bar's maximum can grow as cards are made, so each turn jumps to the current end
      // and lets the page settle. It stops at 500 cards, or after 500 turns if they never all
      // come.
      for (int turn = 0; scroll && turn < 500 && screen->lineCardsMade() < 500; ++turn) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        rig.settle(1);
      }
      for (int n = 0; n < 500 && wrong.isEmpty(); ++n) {
        const QString id = QStringLiteral("grl_%1").arg(n);
        auto *title = screen->findChild<QLabel *>(QStringLiteral("grn-detail-line-title-") + id);
        auto *qty = screen->findChild<QLabel *>(QStringLiteral("grn-detail-line-qty-") + id);
        auto *card = screen->findChild<QWidget *>(QStringLiteral("grn-detail-line-") + id);
        // Visibility is judged relative to the page, so a card scrolled out of view still counts
        // as shown. Each card must also lie strictly below the one before; lastY starts at -1 so
        // that a first card at 0 passes.
        if (!title || !qty || !card || !card->isVisibleTo(screen)) {
          wrong = QStringLiteral("line %1 not shown").arg(n);
        } else if (title->text() != QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা %1 · NX-%2").arg(n).arg(2600 + n) ||
                   !qty->text().startsWith(QStringLiteral("%1 × Tk ").arg(10 + n % 7)) || card->y() <= lastY) {
          wrong = QStringLiteral("line %1 differs or is out of order").arg(n);
        }
        if (card) lastY = card->y();
      }
    }
    // The page goes first, so it is no longer there to react when its provider is invalidated. The
    // settling lets leftover events run while the timer is still paused, before the next page
    // opens.
    delete screen;
    rig.container->invalidate(goodsReceiptDetailProvider);
    rig.settle(20);
    state.ResumeTiming();
  }
  bench::reportTarget(state, "stock receipt detail of 500 lines first painted", samples, 50);
  state.counters["cards_made"] = cards;
  if (!wrong.isEmpty()) state.SkipWithError(wrong.toStdString().c_str());
}
BENCHMARK(BM_GrnDetailFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::grn_detail_bench
