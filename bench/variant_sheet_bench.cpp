// The owner-defined variants sheet's budget, measured on the real sheet offscreen:
//   BM_VariantSheetValueAdded   with Colour × Storage at 10 × 10 = 100 rows, one more value typed into the
//                               storage chips and Enter pressed: the sheet rebuilt in place (10 new rows,
//                               100 updated), laid out and painted (budget: p95 under 16 ms). The value is
//                               taken away again outside the timing, so every step starts from 100 rows.
//   BM_VariantSheetOpenNear1000  the sheet opened with Colour × Storage × Type at 10 × 10 × 10 = 1,000 rows,
//                                the limit: built, laid out and painted (budget: p95 under 100 ms).
// The sheet opened at 1,000 rows is shown and laid out inside the timing (the window shows a new central
// widget only on the next turn of the event loop, which the timing would otherwise leave out).
// Rows are made only in and near the view. Each bench checks, outside its timing, that the rows listed are
// the combinations the state computed, in order, and that scrolled from top to bottom every row stands where
// a column of all the rows would put it: at its size hint, 8 pixels below the one before, reading its label.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_sheet_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::variant_sheet_bench {

[[maybe_unused]] QApplication *const kVariantSheetBenchApplication = ::tavro::bench::benchApplication();

void pressKey(QLineEdit *edit, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(edit, &release);
}

// Empty when the rows stand as a column of every row would lay them out; else what differs.
std::string rowsStandAsAColumn(tavro::GadgetDefineSheet *sheet, QWidget &window) {
  using namespace tavro;
  auto *list = window.findChild<QScrollArea *>(QStringLiteral("gadget-define-list"));
  auto *holder = window.findChild<QWidget *>(QStringLiteral("gadget-define-rows"));
  if (!list || !holder) return "no list of rows";
  const QList<GadgetDefineCombo> &combos = sheet->state().combos();
  if (sheet->rowCount() != combos.size()) return "the rows listed are not the combinations";
  QHash<QString, qsizetype> indexOf;
  for (qsizetype i = 0; i < combos.size(); ++i) indexOf.insert(combos.at(i).key, i);
  std::vector<int> tops(size_t(combos.size()), -1);
  std::vector<int> heights(size_t(combos.size()), -1);
  const QString prefix = QStringLiteral("gadget-define-row-");
  QScrollBar *bar = list->verticalScrollBar();
  const int step = std::max(1, list->viewport()->height() / 2);
  for (int value = 0;; value += step) {
    bar->setValue(std::min(value, bar->maximum()));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *row : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (!row->isVisible() || !row->objectName().startsWith(prefix + u'{')) continue;
      const qsizetype index = indexOf.value(row->objectName().mid(prefix.size()), -1);
      if (index < 0) return "a row of no combination: " + row->objectName().toStdString();
      auto *title = row->findChild<QLabel *>(QStringLiteral("gadget-define-row-title"));
      if (!title || title->text() != freeformVariantLabel(combos.at(index).pairs).value_or(QString())) return "a row reads another label";
      const int hint = row->hasHeightForWidth() ? row->heightForWidth(holder->width()) : row->sizeHint().height();
      if (row->height() != hint || row->width() != holder->width() || row->x() != 0) {
        return "row " + std::to_string(index) + " is " + std::to_string(row->width()) + "x" + std::to_string(row->height()) +
               ", its hint " + std::to_string(hint);
      }
      tops[size_t(index)] = row->y();
      heights[size_t(index)] = row->height();
    }
    if (bar->value() >= bar->maximum()) break;
  }
  bar->setValue(0);
  QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  int top = 0;
  for (size_t i = 0; i < tops.size(); ++i) {
    if (tops[i] < 0) return "row " + std::to_string(i) + " was never made";
    if (tops[i] != top) return "row " + std::to_string(i) + " stands at " + std::to_string(tops[i]) + ", not " + std::to_string(top);
    top += heights[i] + 8;
  }
  if (!tops.empty() && holder->height() != top - 8) return "the rows' holder is not as tall as its rows";
  return {};
}

void BM_VariantSheetValueAdded(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(businessTypeProvider, BusinessVertical::gadget),
      overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()),
  });
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(640, 1000);
  OwnerGadgetVariantBase base;
  base.name = QStringLiteral("Galaxy A15");
  auto *sheet = new GadgetDefineSheet(base, container.read(productActionsControllerProvider), {},
                                      {.close = [](std::optional<int>) {}, .onMade = [] {}}, nullptr, &window);
  window.setCentralWidget(sheet);
  window.show();
  QStringList colours;
  QStringList sizes;
  for (int i = 0; i < 10; ++i) {
    colours.append(QStringLiteral("Colour %1").arg(i));
    sizes.append(QStringLiteral("%1GB").arg(16 << i));
  }
  sheet->state().options() = {{QStringLiteral("Colour"), colours}, {QStringLiteral("Storage"), sizes}};
  sheet->state().setBasePriceText(QStringLiteral("21500"));
  sheet->state().recompute();
  sheet->rebuild();
  QApplication::processEvents();
  auto *values = window.findChild<QLineEdit *>(QStringLiteral("gadget-define-option-values-1"));
  if (!values || sheet->rowCount() != 100) {
    state.SkipWithError("the sheet did not build its 100 rows");
    return;
  }

  std::vector<double> millis;
  int step = 0;
  for (auto _ : state) {
    values->setFocus();
    values->setText(QStringLiteral("NEW%1").arg(step));
    QElapsedTimer timer;
    timer.start();
    pressKey(values, Qt::Key_Return, QStringLiteral("\r"));
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (sheet->rowCount() != 110) {
      state.SkipWithError("the value was not added");
      break;
    }
    state.PauseTiming();
    if (step == 0) {
      const std::string wrong = rowsStandAsAColumn(sheet, window);
      if (!wrong.empty()) {
        state.SkipWithError(("the rows do not stand as a column: " + wrong).c_str());
        break;
      }
    }
    sheet->state().options()[1].values.removeLast();
    sheet->state().recompute();
    sheet->rebuild();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    state.ResumeTiming();
    ++step;
  }
  bench::reportTarget(state, "variant sheet, a value added at 100 combinations", millis, 16);
}
BENCHMARK(BM_VariantSheetValueAdded)->MinTime(1.0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VariantSheetOpenNear1000(benchmark::State &state) {
  registerBundledFonts();
  ProviderContainer container(std::vector<Override>{
      overrideWithValue(businessTypeProvider, BusinessVertical::gadget),
      overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()),
  });
  QStringList colours;
  QStringList sizes;
  QStringList types;
  for (int i = 0; i < 10; ++i) {
    colours.append(QStringLiteral("Colour %1").arg(i));
    sizes.append(QStringLiteral("%1GB").arg(16 << i));
    types.append(QStringLiteral("Type %1").arg(i));
  }
  OwnerGadgetVariantBase base;
  base.name = QStringLiteral("Galaxy A15");
  std::vector<double> millis;
  for (auto _ : state) {
    QMainWindow window;
    applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window.resize(640, 1000);
    window.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    auto *sheet = new GadgetDefineSheet(base, container.read(productActionsControllerProvider), {},
                                        {.close = [](std::optional<int>) {}, .onMade = [] {}}, nullptr, &window);
    sheet->state().options() = {{QStringLiteral("Colour"), colours}, {QStringLiteral("Storage"), sizes},
                                {QStringLiteral("Type"), types}};
    sheet->state().setBasePriceText(QStringLiteral("21500"));
    sheet->state().recompute();
    sheet->rebuild();
    window.setCentralWidget(sheet);
    sheet->show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (sheet->rowCount() != 1000 || sheet->rowCount() != sheet->state().combos().size()) {
      state.SkipWithError("the sheet did not list its 1,000 rows");
      break;
    }
    state.PauseTiming();
    if (millis.size() == 1) {
      const std::string wrong = rowsStandAsAColumn(sheet, window);
      if (!wrong.empty()) {
        state.SkipWithError(("the rows do not stand as a column: " + wrong).c_str());
        break;
      }
    }
    window.close();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "variant sheet opened at 1,000 combinations", millis, 100);
}
BENCHMARK(BM_VariantSheetOpenNear1000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace tavro::variant_sheet_bench
