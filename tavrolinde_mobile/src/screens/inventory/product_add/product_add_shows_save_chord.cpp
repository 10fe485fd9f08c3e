/*
 * Answers from the target platform fixed at build time; the widget argument is ignored.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_shows_save_chord.h"

#include <QtGlobal>

namespace tavro {

bool productAddShowsSaveChord(const QWidget *) {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) || defined(Q_OS_LINUX)
  return true;
#else
  return false;
#endif
}

}  // namespace tavro
