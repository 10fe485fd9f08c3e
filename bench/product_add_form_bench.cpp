// The add-product form's budget, measured on the real screen offscreen:
//   BM_ProductAddKeystroke   one key typed into the name or the price field of a pharmacy form (pack 3x10,
//                            a catalogue reference under the price): the form rebuilt in place, laid out and
//                            painted (budget: p95 under 16 ms).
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
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_screen_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::product_add_form_bench {

// A real ProductAddScreen is opened in custom mode, its pack field is filled, and then single keys
// are sent to the name and price fields, each timed until the window is repainted. Keys go
// straight to a field through typeKey, and the loop's step counter alone decides the field, the
// character and whether it is typed or erased.
[[maybe_unused]] QApplication *const kProductAddBenchApplication = ::tavro::bench::benchApplication();

// sendEvent delivers at once, so the field has handled both press and release on return, and the
// caller's timer covers that work. A line edit inserts the text the event carries, so key 0 is
// enough for a character, while Backspace needs its key code and no text.
void typeKey(QLineEdit *edit, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &release);
}

void BM_ProductAddKeystroke(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(businessTypeProvider, BusinessVertical::virarozi),
      overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()),
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(960, 900);
  auto *screen = new ProductAddScreen(container, nullptr, {}, &window);
  window.setCentralWidget(screen);
  window.show();
  QApplication::processEvents();
  screen->selectMode(AddMode::custom);
  QLineEdit *pack = screen->packField();
  pack->setFocus();
  for (const QChar ch : QStringLiteral("3x10")) typeKey(pack, 0, QString(ch));
  QLineEdit *name = screen->nameField();
  QLineEdit *price = screen->priceField();
  QApplication::processEvents();

  const QString word = QStringLiteral("Napa Extra Syrup ");
  std::vector<double> millis;
  int step = 0;
  for (auto _ : state) {
    // Out of every three steps two go to the name and one to the price.
    QLineEdit *target = step % 3 == 2 ? price : name;
    // Steps 0 to 23 type and 24 to 47 erase, 16 keys in the name and 8 in the price each way,
    // which keeps the texts from growing with the iteration count.
    const bool erase = (step / 24) % 2 == 1;
    const QString text = target == price ? QString(QChar(u'0' + step % 10)) : QString(word[step % word.size()]);
    // Focus moves before the timer starts, so its cost is not counted as part of the keystroke.
    target->setFocus();
    QElapsedTimer timer;
    timer.start();
    if (erase) {
      typeKey(target, Qt::Key_Backspace, QString());
    } else {
      typeKey(target, 0, text);
    }
    // Layout requests wait in the event queue; delivering them here puts the layout inside the
    // timed span and before the paint.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    ++step;
  }
  if (name->text().isEmpty() && price->text().isEmpty() && step > 48) state.SkipWithError("nothing was typed");
  bench::reportTarget(state, "add-product form keystroke", millis, 16);
}
BENCHMARK(BM_ProductAddKeystroke)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::product_add_form_bench
