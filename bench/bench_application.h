// The benches' one QApplication, offscreen, made by the first bench file whose statics run; every bench file
// that draws widgets asks for it at load time, so it exists before any bench runs whatever the link order.
#pragma once

#include <QApplication>

namespace tavro::bench {

inline QApplication *benchApplication() {
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) return existing;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tavrolinde_bench";
  static char *argv[] = {name, nullptr};
  return new QApplication(argc, argv);
}

}  // namespace tavro::bench
