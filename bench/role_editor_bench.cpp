// The role editor's budget, measured on the real screen offscreen: BM_RoleEditorTickRepainted ticks or
// unticks one permission of a catalog of 200 keys in 20 groups, 40 of them ticked on a cashier base, and
// times everything until the window stands repainted with that row's floor hint, the floor summary and the
// counter brought up to date. Reported as p95_ms; the target is under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>

#include <algorithm>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_screen_p.h"
#include "tavrolinde_mobile/src/state/roles.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::role_editor_bench {

[[maybe_unused]] QApplication *const kRoleEditorBenchApplication = ::tavro::bench::benchApplication();

// 200 keys in 20 groups; the floored keys among them so that ticks raise hints.
QStringList benchCatalog() {
  QStringList keys{QStringLiteral("sales.refund"), QStringLiteral("inventory.manage"), QStringLiteral("staff.manage"),
                   QStringLiteral("roles.manage"), QStringLiteral("settings.manage")};
  for (int group = 0; keys.size() < 200; ++group) {
    for (int action = 0; action < 10 && keys.size() < 200; ++action) {
      keys << QStringLiteral("area_%1.do_thing_%2").arg(group % 20).arg(action + 10 * (group / 20));
    }
  }
  return keys;
}

void BM_RoleEditorTickRepainted(benchmark::State &state) {
  registerBundledFonts();
  const QStringList catalog = benchCatalog();
  RoleSummary cashier;
  cashier.id = QStringLiteral("role_sys_cashier");
  cashier.name = QStringLiteral("cashier");
  cashier.baseRole = QStringLiteral("cashier");
  cashier.isSystem = true;
  cashier.permissions = catalog;
  RoleSummary edited;
  edited.id = QStringLiteral("role_bench");
  edited.name = QStringLiteral("Evening counter");
  edited.baseRole = QStringLiteral("cashier");
  edited.permissions = catalog.mid(0, 40);
  ProviderContainer container({overrideWithValue(rolesListProvider, QList<RoleSummary>{cashier, edited}),
                               overrideWithValue(isNonViraroziProvider, false), overrideWithValue(isMotorsProvider, false)});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(900, 900);
  auto *screen = new RoleEditorScreen(container, nullptr, QStringLiteral("role_bench"), &window);
  window.setCentralWidget(screen);
  window.show();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Alternately a floored key (its hint and the summary change) and a plain one (the counter changes).
  const QStringList toggled{QStringLiteral("sales.refund"), catalog.at(120), QStringLiteral("settings.manage"), catalog.at(199)};
  std::vector<double> samples;
  int round = 0;
  for (auto _ : state) {
    auto *box = window.findChild<QAbstractButton *>(QStringLiteral("role-perm-") + toggled.at(round++ % toggled.size()));
    QElapsedTimer timer;
    timer.start();
    box->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(window.grab());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "role editor permission ticked among 200", samples, 16);
  state.counters["ticked"] = double(screen->ticked().size());
}
BENCHMARK(BM_RoleEditorTickRepainted)->Unit(benchmark::kMillisecond)->Iterations(80);

}  // namespace tavro::role_editor_bench
