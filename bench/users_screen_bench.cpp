// The staff list's budget on the real screen offscreen. BM_UsersSearchKeystrokeLaidOut: 50 listed staff and
// 50 changed on this device (the overlay), the provider answering from memory; "rahim" typed letter by
// letter into the search, each keystroke timed until the list of its filter is laid out and painted.
// Reported as p95_ms over the keystrokes; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/users/users_screen_p.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::users_screen_bench {

[[maybe_unused]] QApplication *const kUsersBenchApplication = ::tavro::bench::benchApplication();

User benchStaff(int i) {
  User user;
  user.id = QStringLiteral("usr_bench_%1").arg(i);
  user.name = i % 4 == 0 ? QStringLiteral("Rahim Uddin %1").arg(i) : (i % 2 ? QStringLiteral("শিরিন আক্তার %1").arg(i) : QStringLiteral("Karim Hossain %1").arg(i));
  user.email = QStringLiteral("staff%1@shop.bd").arg(i);
  user.phone = QStringLiteral("+88017110%1").arg(10000 + i);
  user.role = std::array{UserRole::cashier, UserRole::supervisor, UserRole::pharmacist, UserRole::viewer}[i % 4];
  if (i % 5 == 0) {
    InviteState invite;
    invite.status = InviteStatus::pending;
    invite.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600 * (i % 30));
    user.invite = invite;
  }
  return user;
}

// The list of the typed filter has arrived and stands in the scroll area (not the placeholders). The screen
// draws an answer as it arrives, so an answered filter is one drawn.
bool listSettled(ProviderContainer &container, const UsersScreen *screen, QScrollArea *body) {
  const AsyncValue<UsersSnapshot> answer = container.read(usersListProvider(screen->activeFilter()));
  const QWidget *shown = body->widget();
  return answer.hasValue() && !answer.isLoading() && shown && shown->objectName() == QLatin1String("users-body-shown");
}

void BM_UsersSearchKeystrokeLaidOut(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  // The first fifty as a loaded page, the next fifty as the device's own changes.
  mutateUsersCache(container, [](UsersOverlay &overlay) {
    for (int i = 0; i < 100; ++i) overlay.put(benchStaff(i));
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 760);
  auto *screen = new UsersScreen(container, nullptr, &window);
  window.setCentralWidget(screen);
  window.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  window.findChild<QToolButton *>(QStringLiteral("users-search-toggle"))->click();
  auto *search = window.findChild<QLineEdit *>(QStringLiteral("users-search"));
  auto *body = window.findChild<QScrollArea *>(QStringLiteral("users-body"));
  const auto settle = [&] {
    for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  const QString word = QStringLiteral("rahim");
  std::vector<double> samples;
  std::vector<double> answers;  // the keystroke until the list of its filter is built
  std::vector<double> layouts;  // its layout
  for (auto _ : state) {
    state.PauseTiming();
    search->clear();
    settle();
    state.ResumeTiming();
    for (qsizetype letter = 1; letter <= word.size(); ++letter) {
      QElapsedTimer timer;
      timer.start();
      search->setText(word.left(letter));
      for (int i = 0; i < 200 && !listSettled(container, screen, body); ++i) QCoreApplication::processEvents();
      const qint64 answered = timer.nsecsElapsed();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      const qint64 laidOut = timer.nsecsElapsed();
      benchmark::DoNotOptimize(window.grab());
      samples.push_back(double(timer.nsecsElapsed()) / 1e6);
      answers.push_back(double(answered) / 1e6);
      layouts.push_back(double(laidOut - answered) / 1e6);
      state.PauseTiming();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      // What was timed must be the typed filter's list: as many cards shown as its answer holds.
      const AsyncValue<UsersSnapshot> answer = container.read(usersListProvider(screen->activeFilter()));
      qsizetype cards = 0;
      for (QWidget *widget : body->findChildren<QWidget *>()) {
        if (widget->objectName().startsWith(QLatin1String("users-card-")) && widget->isVisibleTo(body)) ++cards;
      }
      if (!answer.hasValue() || cards != answer.value().users.size()) {
        state.SkipWithError("the list shown is not the typed filter's");
        return;
      }
      state.ResumeTiming();
    }
  }
  bench::reportTarget(state, "staff search keystroke laid out", samples, 16);
  state.counters["built_p95_ms"] = bench::p95(answers);
  state.counters["layout_p95_ms"] = bench::p95(layouts);
  state.counters["keystrokes"] = double(samples.size());
}
BENCHMARK(BM_UsersSearchKeystrokeLaidOut)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace tavro::users_screen_bench
