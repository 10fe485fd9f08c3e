// The doctor directory's budget, measured on the real screen offscreen: BM_DoctorsSearchAnswerLaidOut types
// a new search and times everything until its answer stands laid out and painted as 50 doctor cards (the
// list's page size): the loading placeholders, the list provider's answer, the overlay merged over it and
// the cards of the answer put in place. The fifty doctors come from the overlay of doctors saved here, which
// stands over every list whatever its search, so that no server's time is counted; as when typing on
// narrows a list, the answer's doctors are those already shown. BM_DoctorsAnswerAllNew times the other end:
// the list answering with all fifty doctors changed (a new registration number each), so that every card is
// built anew. Both targets are 16 ms (one frame, the p95 of every answer); each stops with an error when the
// answer did not stand as 50 cards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/doctors/doctors_screen_p.h"
#include "tavrolinde_mobile/src/state/doctors.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::doctors_bench {

[[maybe_unused]] QApplication *const kDoctorsBenchApplication = ::tavro::bench::benchApplication();

int shownCards(QWidget *window) {
  int cards = 0;
  for (QWidget *widget : window->findChildren<QWidget *>()) {
    if (widget->objectName().startsWith(QLatin1String("doctor-card-")) && widget->isVisibleTo(window)) ++cards;
  }
  return cards;
}

void putFiftyDoctors(ProviderContainer &container, int round) {
  mutateDoctorCache(container, [round](DoctorOverlay &overlay) {
    for (int i = 0; i < 50; ++i) {
      Doctor doctor;
      doctor.id = QStringLiteral("doc_%1").arg(i);
      doctor.name = i % 2 ? QStringLiteral("Dr. Farhana Rahman %1").arg(i) : QStringLiteral("ডা. শিরিন আক্তার %1").arg(i);
      doctor.phone = QStringLiteral("+88017110%1").arg(10000 + i);
      doctor.bmdcRegNo = QStringLiteral("A-%1-%2").arg(10000 + i).arg(round);
      doctor.specialty = i % 3 ? QStringLiteral("Cardiology") : QStringLiteral("শিশু রোগ");
      overlay.put(doctor);
    }
  });
}

void runDoctorsAnswer(benchmark::State &state, bool renewEachRound, const char *name) {
  registerBundledFonts();
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  putFiftyDoctors(container, 0);
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new DoctorsScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  auto *search = window.findChild<QLineEdit *>(QStringLiteral("doctors-search"));
  // A search that no sample doctor matches: exactly the fifty of the overlay.
  search->setText(QStringLiteral("zz"));
  const auto settle = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  };
  for (int i = 0; i < 3; ++i) settle();
  std::vector<double> samples;
  int round = 0;
  int cards = 0;
  for (auto _ : state) {
    const QString text = QStringLiteral("zz%1").arg(round++);
    QElapsedTimer timer;
    timer.start();
    if (renewEachRound) {
      putFiftyDoctors(container, round);
    } else {
      search->setText(text);
    }
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    settle();
    cards = shownCards(&window);
    state.ResumeTiming();
  }
  state.counters["cards"] = cards;
  if (cards != 50) state.SkipWithError("the answer does not stand as 50 doctor cards");
  bench::reportTarget(state, name, samples, 16);
}

void BM_DoctorsSearchAnswerLaidOut(benchmark::State &state) {
  runDoctorsAnswer(state, false, "doctors search answered as 50 cards, laid out and painted");
}
BENCHMARK(BM_DoctorsSearchAnswerLaidOut)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_DoctorsAnswerAllNew(benchmark::State &state) {
  runDoctorsAnswer(state, true, "doctors answer of 50 changed doctors, every card made anew and painted");
}
BENCHMARK(BM_DoctorsAnswerAllNew)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace tavro::doctors_bench
