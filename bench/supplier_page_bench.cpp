// The supplier statement on the real widgets offscreen against a loopback server, and its A4 sheet.
//
// BM_SupplierStatementExpand: a statement of 100 entries fetched from the loopback server, from a press of
// the card's header to the painted list; the target is under 50 ms (p95 over every open, the process's
// first included).
// BM_SupplierStatementPdf: the same 100 entries laid out as the A4 statement; the target is under 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section_p.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_account_rig.h"

namespace tavro::supplier_page_bench {

using supplier_account_test::AccountRig;
using supplier_account_test::dataAnswer;
using Json = nlohmann::ordered_json;

[[maybe_unused]] QApplication *const kSupplierPageBenchApplication = ::tavro::bench::benchApplication();

Json hundredEntries() {
  Json entries = Json::array();
  qint64 running = 0;
  for (int n = 0; n < 100; ++n) {
    const qint64 delta = n % 3 == 2 ? -95'000 - n : 125'000 + n;
    running += delta;
    entries.push_back(Json{{"id", "e" + std::to_string(n)}, {"type", n % 3 == 2 ? "payment" : "invoice"}, {"ref", "REF-" + std::to_string(2000 + n)},
                           {"delta_minor", delta}, {"created_at", 1'780'000'000 + n * 86'400}, {"running_balance_minor", running}});
  }
  return entries;
}


void BM_SupplierStatementExpand(benchmark::State &state) {
  AccountRig rig;
  const Json entries = hundredEntries();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_big/statement"),
                   dataAnswer(Json{{"supplier", {{"name", "Square Pharmaceuticals Ltd."}, {"phone", "01711000001"}}}, {"opening_balance_minor", 0},
                                   {"closing_balance_minor", entries.back()["running_balance_minor"]}, {"entries", entries}}));
  rig.router->go(QStringLiteral("/home/purchasing"));
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, {760, 1200});
  auto *column = new QVBoxLayout(host);
  column->setContentsMargins(0, 0, 0, 0);
  // One open of the card, from the press to the painted last row; the card is then removed and the
  // statement forgotten, so that each open fetches it again.
  // `timed`: the benchmark's clock, run only while the card opens.
  const auto openOnce = [&](benchmark::State *timed) {
    if (timed) timed->PauseTiming();
    auto *section = new SupplierStatementSection(*rig.container, QStringLiteral("sup_big"), false, std::nullopt, host);
    column->addWidget(section);
    section->show();
    rig.settle(5);
    if (timed) timed->ResumeTiming();
    QElapsedTimer timer;
    timer.start();
    section->toggle();
    while (!rig.visible(QStringLiteral("supplier-statement-row-e99")) && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents);
    host->window()->grab();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (timed) timed->PauseTiming();
    delete section;
    rig.container->invalidate(supplierStatementProvider);
    rig.settle(10);
    if (timed) timed->ResumeTiming();
    return ms;
  };
  // The process's first open also pays the API client's first connection to the server and the fonts' first
  // glyphs: it is the first open a person meets, and one of the samples.
  std::vector<double> samples{openOnce(nullptr)};
  for (auto _ : state) samples.push_back(openOnce(&state));
  bench::reportTarget(state, "supplier statement of 100 entries opened", samples, 50);
}
BENCHMARK(BM_SupplierStatementExpand)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SupplierStatementPdf(benchmark::State &state) {
  SupplierStatementPdfInput input;
  input.page = SupplierStatementPage::fromJson(Json{{"supplier", {{"name", "Square Pharmaceuticals Ltd."}}}, {"entries", hundredEntries()}});
  input.now = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
  input.locale = QLocale(QStringLiteral("en_US"));
  input.brandName = QStringLiteral("Virarozi");
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray bytes = test::awaitTask(buildSupplierStatementPdf(supplierStatementPdfLabels(input), supplierStatementPdfRows(input)));
    benchmark::DoNotOptimize(bytes.size());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "supplier statement of 100 entries as A4", samples, 1000);
}
BENCHMARK(BM_SupplierStatementPdf)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace tavro::supplier_page_bench
