// The product edit form's budget, measured on the real screen offscreen over a real database file:
//   BM_ProductEditKeystroke   one key typed into the name, the price or the pack of a pharmacy product
//                             (a 10x10 box with an MRP to correct against): validation, dirtiness and the
//                             sparse update rebuilt, the cards brought in line, laid out and painted
//                             (budget: p95 under 16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/utils/uom.h"

namespace tavro::product_edit_form_bench {

// One product is seeded into a database file and opened in a real ProductEditScreen, and typing
// begins only once the screen reports that it is hydrated. The loop then sends single keys to the
// name, price and pack fields in turn and times each from the key press to the end of the window's
// repaint. A step counter picks the field, the character and whether it is typed or erased.
[[maybe_unused]] QApplication *const kProductEditBenchApplication = ::tavro::bench::benchApplication();

// Press and release are both delivered before this returns, so whatever the form does directly in
// answer to the key falls within the caller's timer.
void productEditKey(QLineEdit *edit, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &release);
}

void BM_ProductEditKeystroke(benchmark::State &state) {
  registerBundledFonts();
  // Declared before the container and the window, so the database file outlives both of them.
  bench::BenchStore store;
  const QString path = store.path();
  // The pack figures agree, 10 strips of 10 making the pack_size of 100, and the selling price of
  // 14000 lies below the MRP of 15000.
  bench::seedRow(store.connection(), "products",
                 {{"id", "p1"}, {"sku", "SKU-1"}, {"name", "Napa Extend"}, {"generic_name", "Paracetamol"}, {"form", "tablet"},
                  {"mrp_minor", 15000}, {"selling_price_minor", 14000}, {"pack_size", 100},
                  {"uom_hierarchy_json", buildPackHierarchyJson(10, 10).value_or(QString())}, {"ncd_class", "A"},
                  {"updated_at", "2026-01-01T00:00:00.000Z"}});
  // The seeding connection is closed before the container gets the path, so the row is read back
  // through the app's own database.
  store.close();
  // The signed-in user is handed over as a constant, so the benchmark needs no login.
  AuthUser owner;
  owner.id = QStringLiteral("usr_owner");
  owner.role = QStringLiteral("owner");
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(appDatabasePathProvider, path),
      overrideWith(activeWorkspaceProvider, [](Ref &) -> std::optional<Workspace> { return Workspace{QStringLiteral("bench-shop"), QString()}; }),
      overrideWithValue(currentUserProvider, std::optional<AuthUser>(owner)),
      overrideWith(businessTypeProvider, [](Ref &) { return BusinessVertical::virarozi; }),
  });
  while (!readyAppDatabase(container.read(appDatabaseProvider))) QCoreApplication::processEvents();
  // Declared after the container, so the window and the screen it owns are destroyed while the
  // container they were given still exists.
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(1000, 900);
  auto *screen = new ProductEditScreen(container, nullptr, QStringLiteral("p1"), &window);
  window.setCentralWidget(screen);
  window.show();
  // The product arrives through the event loop, so events are processed until it is there, for at
  // most 5 seconds.
  QElapsedTimer wait;
  wait.start();
  while (!screen->isHydrated() && wait.elapsed() < 5000) QApplication::processEvents();
  // Returning here keeps the keys from being timed on a form without its product.
  if (!screen->isHydrated()) {
    state.SkipWithError("the product never loaded");
    return;
  }
  // The fields are found by object name, so these strings must match the names the screen sets;
  // findChild returns null for a name it does not find.
  auto *name = screen->findChild<QLineEdit *>(QStringLiteral("product-edit-name"));
  auto *price = screen->findChild<QLineEdit *>(QStringLiteral("product-edit-price"));
  auto *pack = screen->findChild<QLineEdit *>(QStringLiteral("product-edit-pack"));
  QApplication::processEvents();

  const QString word = QStringLiteral(" Plus 665 mg");
  std::vector<double> millis;
  int step = 0;
  for (auto _ : state) {
    QLineEdit *target = step % 3 == 0 ? name : step % 3 == 1 ? price : pack;
    // Thirty steps type and the next thirty erase. As 30 is a multiple of 3, each field gets ten
    // keys each way, so the texts stay near their seeded length however long the run.
    const bool erase = (step / 30) % 2 == 1;
    // The step picks the character for whichever field is due: step 6 types the 6 of 665 into the
    // name, step 4 types a 4 into the price, and the pack only ever gets zeros.
    const QString text = target == name ? QString(word[step % word.size()]) : target == price ? QString(QChar(u'0' + step % 10))
                                                                                            : QStringLiteral("0");
    target->setFocus();
    QElapsedTimer timer;
    timer.start();
    productEditKey(target, erase ? Qt::Key_Backspace : 0, erase ? QString() : text);
    // Without this the repaint could show the cards at their old sizes, and the layout work would
    // fall outside the sample.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    ++step;
  }
  benchmark::DoNotOptimize(screen->isDirty());
  bench::reportTarget(state, "product edit form keystroke", millis, 16);
}
// Samples are gathered for at least a second of wall-clock time, so the p95 rests on more than a
// few keys.
BENCHMARK(BM_ProductEditKeystroke)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::product_edit_form_bench
