// The benches' one QApplication, offscreen, made by the first bench file whose statics run; every bench file
// that draws widgets asks for it at load time, so it exists before any bench runs whatever the link order.
// Beside it, the themed window a bench shows its page in.
#pragma once

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QApplication>
#include <QMainWindow>

namespace tavro::bench {

inline QApplication *benchApplication() {
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) return existing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tavrolinde_bench";
  static char *argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

// The window a bench shows its page in: the default theme in light, `width` by `height`, shown offscreen.
inline void showThemedWindow(QMainWindow &window, int width, int height) {
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.resize(width, height);
  window.show();
}

}  // namespace tavro::bench
