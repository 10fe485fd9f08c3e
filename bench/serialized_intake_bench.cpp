// The serialized stock-in's budget per keystroke, on the real screen offscreen over a real database file:
//   BM_SerializedIntakeKeystroke  500 pasted lines (100 of them a number with a short suffix whose bare
//                                 number is one of the 20,000 units in stock, so each is looked up and
//                                 warned about), then one character typed at the end or taken back: the
//                                 lines re-derived (normalised, de-duplicated, check digits, suffix look-ups),
//                                 the queue pane and the warnings updated, and the frame laid out and
//                                 painted where it changed (budget: p95 under 16 ms).
// Before timing, the bench checks that the screen counts the 500 lines and shows the 100 warnings.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::serialized_intake_bench {

[[maybe_unused]] QApplication *const kSerializedIntakeBenchApplication = ::tavro::bench::benchApplication();

// One serialized model with 20,000 units in stock, serials "SN000000" to "SN019999".
bench::BenchStore &intakeShop() {
  static bench::BenchStore &filled = bench::keptStore([](SqliteDatabase &db) {
    bench::seedRow(db, "products",
                   {{"id", "p1"}, {"sku", "SKU-P1"}, {"name", "Galaxy A15 mobile"}, {"mrp_minor", 2899900}, {"selling_price_minor", 2899900},
                    {"pack_size", 1}, {"inventory_mode", "serialized"}, {"updated_at", "2025-01-01T00:00:00.000Z"}});
    bench::seedRows(db, "product_units", 20000, [](int n) -> bench::SeedColumns {
      return {{"workspace_id", "shop"}, {"id", QStringLiteral("u%1").arg(n)}, {"product_id", "p1"}, {"status", "in_stock"},
              {"serial_no", QStringLiteral("SN%1").arg(n, 6, 10, QLatin1Char('0'))}, {"cost_minor", 2500000},
              {"received_at", "2025-01-01T00:00:00.000Z"}, {"updated_at", "2025-01-01T00:00:00.000Z"}};
    });
  });
  return filled;
}

// 500 lines: 100 suffixed serials of units in stock, 200 IMEIs (some with a wrong check digit), 200 new serials.
QString pastedLines() {
  QStringList lines;
  for (int n = 0; n < 500; ++n) {
    if (n % 5 == 0) {
      lines.append(QStringLiteral("SN%1-%2").arg(n * 37 % 20000, 6, 10, QLatin1Char('0')).arg(n % 9 + 1));
    } else if (n % 5 <= 2) {
      lines.append(QStringLiteral("35693803%1").arg(n, 7, 10, QLatin1Char('0')));
    } else {
      lines.append(QStringLiteral("R58W%1ABC").arg(n, 5, 10, QLatin1Char('0')));
    }
  }
  return lines.join(QLatin1Char('\n'));
}

void pressIntakeKey(QWidget *target, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

void BM_SerializedIntakeKeystroke(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(appDatabaseProvider, intakeShop().database()),
      overrideWithValue(businessTypeProvider, BusinessVertical::gadget),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("shop")}; }),
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1280, 1000);
  auto *screen = new SerializedIntakeScreen(container, nullptr, QStringLiteral("p1"), QString(), &window);
  window.setCentralWidget(screen);
  window.show();
  for (int n = 0; n < 20; ++n) QApplication::processEvents();
  auto *serials = window.findChild<QPlainTextEdit *>(QStringLiteral("serialized-intake-serials"));
  if (!serials) {
    state.SkipWithError("no serials field");
    return;
  }
  serials->setPlainText(pastedLines());
  QApplication::processEvents();
  qsizetype warnings = 0;
  for (QLabel *label : window.findChildren<QLabel *>()) {
    warnings += label->objectName().startsWith(QStringLiteral("serialized-intake-suffix-warning-")) && label->isVisibleTo(&window);
  }
  auto *count = window.findChild<QLabel *>(QStringLiteral("serialized-intake-count"));
  if (warnings != 100 || !count || count->text() != QStringLiteral("500 unit(s) ready")) {
    state.SkipWithError("the pasted lines were not counted and warned about");
    return;
  }
  serials->setFocus();
  QTextCursor end = serials->textCursor();
  end.movePosition(QTextCursor::End);
  serials->setTextCursor(end);
  // The first keystrokes lay out and paint the filled screen for the first time; they are not timed.
  for (int n = 0; n < 2; ++n) {
    pressIntakeKey(serials, n == 0 ? Qt::Key_X : Qt::Key_Backspace, n == 0 ? QStringLiteral("X") : QString());
    QApplication::processEvents();
  }

  std::vector<double> millis;
  std::vector<double> handled;  // the key handled and the screen updated, before layout and paint
  int step = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // A character typed onto the last line, then taken back: each is one keystroke.
    if (step % 2 == 0) {
      pressIntakeKey(serials, Qt::Key_X, QStringLiteral("X"));
    } else {
      pressIntakeKey(serials, Qt::Key_Backspace, QString());
    }
    handled.push_back(double(timer.nsecsElapsed()) / 1e6);
    // The frame: what the change laid out again and painted (the window paints only what changed).
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
    ++step;
  }
  bench::reportTarget(state, "serialized stock-in keystroke over 500 lines and 20,000 units", millis, 16);
  state.counters["handled_p50_ms"] = bench::percentile(handled, 0.50);
}
BENCHMARK(BM_SerializedIntakeKeystroke)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::serialized_intake_bench
