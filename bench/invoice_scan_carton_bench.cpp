// The carton pass's budget: BM_InvoiceScanCartonEdit holds a pass of 200 matched lines on screen and
// times one batch-field edit as the review handles it (the row changed, the pass given the rows again)
// until the pass stands laid out and what changed is painted again. Reported as p95_ms; the target is one frame, under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/widgets/invoice_scan_carton_pass.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::invoice_scan_carton_bench {

[[maybe_unused]] QApplication *const kCartonBenchApplication = ::tavro::bench::benchApplication();

QList<InvoiceScanGridRow> cartonBenchRows() {
  QList<InvoiceScanGridRow> rows;
  for (int i = 0; i < 200; ++i) {
    InvoiceScanGridRow row;
    row.rowKey = QStringLiteral("row-%1").arg(i);
    row.extractedName = QStringLiteral("NAPA EXTRA 500MG TAB %1").arg(i);
    row.productId = QStringLiteral("prd_%1").arg(i);
    row.productName = i % 2 ? QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট %1").arg(i) : QStringLiteral("Napa Extra 500 mg Tablet %1").arg(i);
    row.batchText = i % 3 ? QStringLiteral("NX-%1").arg(1000 + i) : QString();
    if (i % 4) row.expiry = QDate(2027, 1 + i % 12, 28);
    row.expiryUnverified = i % 5 == 0;
    if (i % 7 == 0) row.printedExpiry = QStringLiteral("Exp %1/27").arg(1 + i % 12);
    rows.append(row);
  }
  return rows;
}

void BM_InvoiceScanCartonEdit(benchmark::State &state) {
  registerBundledFonts();
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(700, 1000);
  auto *scroll = new QScrollArea(&window);
  scroll->setWidgetResizable(true);
  window.setCentralWidget(scroll);
  InvoiceScanCartonPassInputs inputs{cartonBenchRows(), true, true, {QStringLiteral("Batch no."), QStringLiteral("ব্যাচ নম্বর")}, std::nullopt, false};
  InvoiceScanCartonPass *pass = nullptr;
  InvoiceScanCartonPass::Callbacks callbacks;
  callbacks.onChanged = [&](const InvoiceScanGridRow &row) {
    for (InvoiceScanGridRow &held : inputs.rows) {
      if (held.rowKey == row.rowKey) held = row;
    }
    pass->setInputs(inputs);
  };
  pass = new InvoiceScanCartonPass(inputs, callbacks, scroll);
  scroll->setWidget(pass);
  window.show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  auto *field = pass->findChild<QLineEdit *>(QStringLiteral("invoice-scan-carton-batch-row-100"));
  field->setFocus();
  int n = 0;
  // One typed character, as the keyboard delivers it: the field reports the edit and the row comes back;
  // then the frame that follows: the layout, and the repaint of what changed.
  const auto typeOne = [&] {
    const QString digit = QString::number(n++ % 10);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.at(0).digitValue(), Qt::NoModifier, digit);
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  };
  // The first keystrokes into a field warm its caches (glyphs, cursor, styles); a shop types on from there.
  for (int i = 0; i < 5; ++i) typeOne();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    typeOne();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "invoice scan carton edit over 200 lines", samples, 16);
  state.counters["open_lines"] = pass->openCount();
}
BENCHMARK(BM_InvoiceScanCartonEdit)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::invoice_scan_carton_bench
