// The website analytics' globe: one frame (every vertex of the bundled outlines and every graticule sample
// projected, the countries shaded, painted at 340 × 340), target p95 under 8 ms; and parsing the outline
// asset once, target under 150 ms. Both report median_ms and p95_ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/globe_geometry.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe_p.h"
#include "tavrolinde_mobile/src/util/alpha2_numeric.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

namespace tavro::globe_bench {


QByteArray outlineBytes() {
  ensureBundledResources();
  QFile file(QStringLiteral(":/assets/geo/countries-110m.json"));
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}


void BM_GlobeFrame(benchmark::State &state) {
  ::tavro::bench::benchApplication();
  // The frames are driven by hand below: no event loop runs the globe's own ticker.
  AccessibilityFlags::instance().setReducedMotion(false);
  const GlobeGeometryLoad::Outcome &outcome = processGlobeGeometry().outcome();
  if (outcome.isErr()) {
    state.SkipWithError("the outlines did not load");
    return;
  }
  RotatingGlobe::Inputs inputs;
  inputs.geometry = outcome.value();
  // A busy shop: forty countries with visitors, one of them selected.
  const char *codes[] = {"BD", "IN", "PK", "NP", "LK", "US", "GB", "CA", "AU", "AE", "SA", "QA", "KW", "OM", "MY", "SG", "CN", "JP", "KR", "DE",
                         "FR", "IT", "ES", "NL", "SE", "TR", "EG", "ZA", "ID", "TH", "PH", "VN", "RU", "BR", "MX", "AR", "NG", "KE", "IR", "MM"};
  double value = 1000;
  for (const char *code : codes) {
    if (const std::optional<QString> numeric = alpha2ToNumeric(QString::fromLatin1(code))) inputs.data << GlobeDatum{QString::fromLatin1(code), *numeric, value};
    value *= 0.8;
  }
  inputs.maxValue = 1000;
  inputs.selectedCode = QStringLiteral("IN");
  std::unique_ptr<TimerFactory> timers = std::make_unique<SystemTimerFactory>();
  QWidget holder;
  applyThemeTo(&holder, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  auto *globe = new RotatingGlobe(inputs, systemClock(), *timers, &holder);
  globe->setFixedSize(340, 340);
  QImage image(340, 340, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> samples;
  int frame = 0;
  for (auto _ : state) {
    // Every frame turns the view, so nothing of the last one can be reused.
    globe->onTick(0.064 * ++frame);
    QElapsedTimer timer;
    timer.start();
    image.fill(Qt::transparent);
    globe->render(&image);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    benchmark::DoNotOptimize(image.constBits());
  }
  bench::reportTarget(state, "website globe frame", samples, 8);
}
BENCHMARK(BM_GlobeFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GlobeGeometryParse(benchmark::State &state) {
  const QByteArray bytes = outlineBytes();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    Result<GlobeGeometry, QString> parsed = parseGlobeGeometry(bytes);
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (parsed.isErr()) state.SkipWithError("the outlines did not parse");
    benchmark::DoNotOptimize(parsed);
  }
  bench::reportTarget(state, "website globe outlines parsed", samples, 150);
}
BENCHMARK(BM_GlobeGeometryParse)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::globe_bench
