// The doctor directory's budget, measured on the real screen offscreen: BM_DoctorsSearchAnswerLaidOut types
// a new search and times everything until its answer stands laid out and painted as 50 doctor cards (the
// list's page size): the list provider's answer, the overlay merged over it, the old cards dropped and the
// new ones built. The fifty doctors come from the overlay of doctors saved here, which stands over every
// list whatever its search, so that no server's time is counted. Reported as p95_ms; the target is under
// 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::doctors_bench {

QApplication *doctorsBenchApplication() {
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) return existing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tavrolinde_bench";
  static char *argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}
[[maybe_unused]] QApplication *const kDoctorsBenchApplication = doctorsBenchApplication();

int shownCards(QWidget *window) {
  int cards = 0;
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (widget->objectName().startsWith(QLatin1String("doctor-card-")) && widget->isVisibleTo(window)) ++cards;
  }
  return cards;
}

void BM_DoctorsSearchAnswerLaidOut(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  mutateDoctorCache(container, [](DoctorOverlay &overlay) {
    for (int i = 0; i < 50; ++i) {
      Doctor doctor;
      doctor.id = QStringLiteral("doc_%1").arg(i);
      doctor.name = i % 2 ? QStringLiteral("Dr. Farhana Rahman %1").arg(i) : QStringLiteral("ডা. শিরিন আক্তার %1").arg(i);
      doctor.phone = QStringLiteral("+88017110%1").arg(10000 + i);
      doctor.bmdcRegNo = QStringLiteral("A-%1").arg(10000 + i);
      doctor.specialty = i % 3 ? QStringLiteral("Cardiology") : QStringLiteral("শিশু রোগ");
      overlay.put(doctor);
    }
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new DoctorsScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  auto *search = window.findChild<QLineEdit *>(QStringLiteral("doctors-search"));
  const auto settle = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  };
  std::vector<double> samples;
  int round = 0;
  int cards = 0;
  for (auto _ : state) {
    // A search that no sample doctor matches: exactly the fifty of the overlay.
    const QString text = QStringLiteral("zz%1").arg(round++);
    QElapsedTimer timer;
    timer.start();
    search->setText(text);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    settle();
    cards = shownCards(&window);
    state.ResumeTiming();
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p95_ms"] = samples.empty() ? 0 : samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
  state.counters["cards"] = cards;
}
BENCHMARK(BM_DoctorsSearchAnswerLaidOut)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::doctors_bench
