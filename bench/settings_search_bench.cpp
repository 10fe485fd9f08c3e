// One keystroke in the Settings search for an owner who sees every entry: the query trimmed, the registry
// matched, the results pane rebuilt, laid out and painted. Reported as the p95 over typing "s", "si", "sig",
// "sign" (target: under 16 ms, one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/settings/settings_workspace_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::settings_search_bench {

// Initialised for its effect alone: widgets need a QApplication, and this makes one available
// before the benchmark runs.
[[maybe_unused]] QApplication *const kSettingsBenchApplication = ::tavro::bench::benchApplication();

void settleSettingsBench() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  // processEvents() does not deliver deferred deletes when called outside a running event loop, so
  // they are sent by hand. Otherwise widgets dropped with deleteLater() would pile up from round
  // to round and weigh on later samples.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SettingsSearchKeystroke(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  AuthUser owner;
  owner.id = QStringLiteral("u1");
  owner.role = QStringLiteral("owner");
  // The client is a null pointer and the user is given outright, so the workspace is built without
  // a server or a sign-in.
  ProviderContainer container({overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
                               overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()),
                               overrideWithValue(isNonViraroziProvider, false), overrideWithValue(isGadgetProvider, false)});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  // The narrow layout: the results pane fills the window, as on a small screen.
  window.resize(860, 800);
  auto *workspace = new SettingsWorkspace(container, nullptr, &window);
  window.setCentralWidget(workspace);
  window.show();
  settleSettingsBench();
  auto *search = workspace->findChild<QLineEdit *>(QStringLiteral("settings-search"));
  auto *list = workspace->findChild<QScrollArea *>(QStringLiteral("settings-nav-list"));
  const QStringList typed = {QStringLiteral("s"), QStringLiteral("si"), QStringLiteral("sig"), QStringLiteral("sign")};
  std::vector<double> samples;
  for (auto _ : state) {
    // Each text is a sample of its own, so 30 iterations give 120 samples. The order matters:
    // every query extends the one before, as in typing.
    for (const QString &text : typed) {
      QElapsedTimer timer;
      timer.start();
      search->setText(text);
      // setText() emits textChanged but not textEdited, which Qt keeps for edits by the user, so
      // the signal is sent by hand to stand for the keystroke.
      emit search->textEdited(text);
      // Delivers the pending layouts first, so that the grab below paints the pane at its new
      // geometry. Only the list is grabbed, not the whole window.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      benchmark::DoNotOptimize(list->grab());
      samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.PauseTiming();
    // Back to an empty query, untimed, so that the next "s" is again a first letter and not a
    // shortening of "sign".
    search->clear();
    emit search->textEdited(QString());
    settleSettingsBench();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "settings search keystroke", samples, 16);
  // The loop leaves the field empty, so the last query is entered once more, after the samples are
  // reported, to count its results.
  search->setText(typed.last());
  emit search->textEdited(typed.last());
  state.counters["results_sign"] = double(workspace->results().size());
}
BENCHMARK(BM_SettingsSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace tavro::settings_search_bench
