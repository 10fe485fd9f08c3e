// The invoice scan review's budget: BM_InvoiceScanReviewKeystroke reads a 200-line invoice into the review
// (from a loopback server, on fake time) and times one digit typed into a line's quantity field until the
// card, the totals, the invoice details and the confirm bar stand laid out and painted again. Reported as
// p95_ms; the target is one frame, under 16 ms.
//
// BM_InvoiceScanDraftSave times one save of the typing kept on the device for a 200-line review: the draft
// rows made from the review's rows, their JSON text and the sealed write into a real store in a temporary
// folder. Reported as p95_ms; the target is one frame, under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QTemporaryDir>

namespace tavro::invoice_scan_review_bench {

using Json = nlohmann::ordered_json;

[[maybe_unused]] QApplication *const kInvoiceScanReviewBenchApplication = ::tavro::bench::benchApplication();

test::LoopbackHttpResponse reviewBenchOk(const Json &data) {
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

Json reviewBenchLines() {
  Json lines = Json::array();
  for (int i = 0; i < 200; ++i) {
    const Json candidate{{"product_id", "prd_" + std::to_string(i)}, {"name", "Napa Extra 500 mg Tablet " + std::to_string(i)},
                         {"confidence", 0.9}, {"pack_size", 10}, {"dosage_form", "tablet"}};
    lines.push_back(Json{{"name", "NAPA EXTRA 500MG TAB " + std::to_string(i)}, {"pack", "10's"}, {"qty", 3 + i % 7},
                         {"unit_price_minor", 12550 + i}, {"bonus_qty", i % 3}, {"batch_no", "NX-" + std::to_string(1000 + i)},
                         {"expiry", "2027-06-30"}, {"expiry_printed", true}, {"line_vat_minor", 1500 + i},
                         {"match", {{"best", candidate}, {"candidates", Json::array({candidate})}, {"preselect", true}, {"margin", 0.4}}}});
  }
  return lines;
}

void BM_InvoiceScanReviewKeystroke(benchmark::State &state) {
  receiving_test::ReceivingRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   reviewBenchOk(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "Main"}, {"is_default", true}}})}, {"has_more", false}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), reviewBenchOk(Json{{"id", "isc_1"}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract"), reviewBenchOk(Json{{"id", "isc_1"}, {"status", "extracting"}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"),
                   reviewBenchOk(Json{{"id", "isc_1"}, {"status", "extracted"}, {"lines", reviewBenchLines()}}));
  InvoiceScanReviewScreen *screen = rig.show(
      [&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), std::nullopt, parent); }, QSize(760, 1000));
  screen->setSupplier(QStringLiteral("sup"), QStringLiteral("Square"));
  screen->stageSheets({StagedInvoiceSheet{QStringLiteral("b1"), QByteArray("sheet"), QStringLiteral("p.jpg"), QStringLiteral("image/jpeg")}});
  rig.click(QStringLiteral("invoice-scan-start"));
  for (int i = 0; i < 20 && screen->phase() != InvoiceScanPhase::review; ++i) {
    rig.settle(50);
    rig.timers.advance(std::chrono::seconds(3));
  }
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::review; }, 20000);
  rig.settle(200);
  auto *field = rig.find<QLineEdit>(QStringLiteral("invoice-scan-qty-row-100"));
  if (!field) {
    state.SkipWithError("the review did not open");
    return;
  }
  field->setFocus();
  int n = 0;
  const auto typeOne = [&] {
    field->selectAll();
    const int digit = 1 + n++ % 9;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit, Qt::NoModifier, QString::number(digit));
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  };
  for (int i = 0; i < 5; ++i) typeOne();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    typeOne();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  // The fast path must still show what the slow one did: the typed quantity in its row and the goods total
  // of every row, with each of the 200 cards laid out below the one before it.
  const auto *total = rig.find<QLabel>(QStringLiteral("invoice-scan-goods-total"));
  const QString typed = QString::number(1 + (n - 1) % 9);
  MoneyFormatOptions money;
  money.locale = QStringLiteral("en_BD");
  money.showDecimal = true;
  const auto typedRow = std::find_if(screen->rows().begin(), screen->rows().end(),
                                     [](const InvoiceScanReviewRow &row) { return row.grid.rowKey == QStringLiteral("row-100"); });
  if (field->text() != typed || typedRow == screen->rows().end() || typedRow->qtyText != typed || !total ||
      total->text() != Money(screen->totals().goodsMinor).format(money)) {
    state.SkipWithError("the keystroke did not reach its row and the totals");
    return;
  }
  int lastBottom = -1;
  for (const InvoiceScanReviewRow &row : screen->rows()) {
    const InvoiceScanLineCard *card = screen->card(row.grid.rowKey);
    if (!card || card->geometry().top() <= lastBottom || card->height() < card->heightForWidth(card->width())) {
      state.SkipWithError("a card is missing or overlaps the one above it");
      return;
    }
    lastBottom = card->geometry().bottom();
  }
  bench::reportTarget(state, "invoice scan review keystroke over 200 lines", samples, 16);
  state.counters["rows"] = double(screen->rows().size());
}
BENCHMARK(BM_InvoiceScanReviewKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_InvoiceScanDraftSave(benchmark::State &state) {
  QTemporaryDir folder;
  test::FakeClock clock;
  clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
  auto store = std::make_shared<SecureStore>(folder.path());
  InvoiceScanDraftStore drafts(store, &clock);
  QList<InvoiceScanReviewRow> rows;
  int index = 0;
  for (const Json &line : reviewBenchLines()) {
    rows.append(invoiceScanRowFromLine(InvoiceExtractLineDto::fromJson(line), QStringLiteral("row-") + QString::number(++index)));
  }
  const QList<InvoiceScanDraftRow> baseline = invoiceScanDraftRowsFrom(rows);
  // The first save makes the store's key and folder; the timed ones rewrite the entry.
  test::awaitTask(drafts.save(QStringLiteral("isc_1"), baseline, std::nullopt));
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    rows[n % rows.size()].grid.batchText = QStringLiteral("TYPED-") + QString::number(n);
    ++n;
    QElapsedTimer timer;
    timer.start();
    const InvoiceScanDraftSaveStatus status = test::awaitTask(drafts.save(QStringLiteral("isc_1"), invoiceScanDraftRowsFrom(rows), baseline));
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (status != InvoiceScanDraftSaveStatus::saved) {
      state.SkipWithError("the draft was not saved");
      return;
    }
  }
  const std::optional<InvoiceScanDraft> back = test::awaitTask(drafts.load(QStringLiteral("isc_1")));
  if (!back || back->rows.size() != rows.size()) {
    state.SkipWithError("the saved draft does not read back");
    return;
  }
  bench::reportTarget(state, "invoice scan draft save of 200 lines", samples, 16);
  state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_InvoiceScanDraftSave)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace tavro::invoice_scan_review_bench
