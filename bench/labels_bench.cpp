// The label printing budget: BM_LabelPdfRollOf500 builds the PDF of 500 roll labels of one product (the
// 500-copy limit of one line) with the flow layout, its price line and a Code 128 per page; the target is
// under one second. BM_LabelPreviewRepaintZoom3 paints the labels screen's preview at zoom 3.0 (a 50 × 30
// label at 11.34 pixels per millimetre, a QR code of a payload) and BM_LabelDesignerDragStep moves a layout
// element by one drag step through the designer as the host hands the new list back; each is to stay under
// 16 ms (one frame), reported as p95_ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::labels_bench {

[[maybe_unused]] QApplication *const kLabelsBenchApplication = ::tavro::bench::benchApplication();

LabelTemplate benchTemplate(LabelSymbology symbology) {
  LabelTemplate label;
  label.id = QStringLiteral("bench");
  label.symbology = symbology;
  label.fields.fields = {QStringLiteral("name"), QStringLiteral("generic"), QStringLiteral("batch"), QStringLiteral("expiry"),
                         QStringLiteral("mrp"), QStringLiteral("price"), QStringLiteral("barcode")};
  return label;
}

LabelData benchData() {
  LabelData data;
  data.barcode = QStringLiteral("P000042");
  data.labelCode = QStringLiteral("pos1|p|prd_000042");
  data.name = QStringLiteral("Napa Extend 665mg");
  data.generic = QStringLiteral("Paracetamol");
  data.batch = QStringLiteral("B-2027");
  data.expiry = QStringLiteral("06/2027");
  data.mrp = QStringLiteral("Tk 25");
  data.price = QStringLiteral("Tk 24");
  return data;
}

// A themed window for the widgets to live in, as in the program.
QWidget &labelsBenchHost() {
  static QWidget *host = [] {
    auto *window = new QWidget;
    applyThemeTo(window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window->resize(600, 900);
    return window;
  }();
  return *host;
}

void BM_LabelPdfRollOf500(benchmark::State &state) {
  registerBundledFonts();
  const LabelTemplate label = benchTemplate(LabelSymbology::code128);
  const QList<LabelPrintItem> items{LabelPrintItem{benchData(), 500}};
  std::vector<double> samples;
  for (auto _ : state) {
    bench::SampleTimer timed(samples);
    const QByteArray bytes = buildLabelPdf(label, items);
    benchmark::DoNotOptimize(bytes.size());
  }
  bench::reportTarget(state, "label PDF of a roll of 500", samples, 1000);
}
BENCHMARK(BM_LabelPdfRollOf500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LabelPreviewRepaintZoom3(benchmark::State &state) {
  registerBundledFonts();
  LabelPreview preview(benchTemplate(LabelSymbology::qr), benchData(), 3.0 * 3.78, QStringLiteral("MRP"), &labelsBenchHost());
  preview.resize(preview.boxSize());
  QImage target(preview.size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> samples;
  QElapsedTimer timer;
  for (auto _ : state) {
    timer.start();
    preview.render(&target);
    samples.push_back(timer.nsecsElapsed() / 1e6);
  }
  bench::reportTarget(state, "label preview repainted at zoom 3", samples, 16);
}
BENCHMARK(BM_LabelPreviewRepaintZoom3)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_LabelDesignerDragStep(benchmark::State &state) {
  registerBundledFonts();
  QList<LabelElement> layout = autoArrangeLayout({QStringLiteral("name"), QStringLiteral("generic"), QStringLiteral("batch"), QStringLiteral("mrp")},
                                                 allowedFieldsForVertical(QStringLiteral("virarozi")));
  LabelDesigner *designer = nullptr;
  designer = new LabelDesigner(
      50, 30, layout, [&](const QList<LabelElement> &next) { layout = next; designer->setElements(next); }, false,
      allowedFieldsForVertical(QStringLiteral("virarozi")), [] {}, &labelsBenchHost());
  designer->resize(420, 700);
  labelsBenchHost().show();
  designer->show();
  QCoreApplication::processEvents();
  QImage target(designer->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> samples;
  QElapsedTimer timer;
  int step = 0;
  for (auto _ : state) {
    timer.start();
    const qreal dx = (step++ % 2 == 0) ? 3 : -3;
    designer->updateElement(0, labelDesignerMove(layout[0], dx, 0, 50 * designer->canvasScale(), 30 * designer->canvasScale()));
    designer->render(&target);
    samples.push_back(timer.nsecsElapsed() / 1e6);
  }
  bench::reportTarget(state, "label designer drag step", samples, 16);
  delete designer;
}
BENCHMARK(BM_LabelDesignerDragStep)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace tavro::labels_bench
