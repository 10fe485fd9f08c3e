/*
 * The answer is fixed at compile time by Qt's platform macros.
 */
#include "tavrolinde_mobile/src/util/desktop_platform.h"

#include <QtGlobal>

namespace tavro {

bool isDesktopPlatform() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS) || defined(Q_OS_LINUX)
  return true;
#else
  return false;
#endif
}

}  // namespace tavro
