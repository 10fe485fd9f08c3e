/*
 * Sorts a logical width into a layout band and tells from a widget whether its window is wide, by
 * plain comparisons that keep no state.
 */
#include "tavrolinde_shared/src/widgets/responsive.h"

#include <QWidget>

namespace tavro {

WindowClass windowClassFor(qreal logicalWidth) {
  // A bound belongs to the band above it: 599.5 is compact, 600 is medium.
  if (logicalWidth < 600) return WindowClass::compact;
  if (logicalWidth < 900) return WindowClass::medium;
  if (logicalWidth < 1280) return WindowClass::expanded;
  return WindowClass::large;
}

namespace ResponsiveContext {

bool isWideWidth(qreal logicalWidth) { return logicalWidth >= kWideWindowWidth; }

qreal windowWidth(const QWidget *context) {
  if (!context) return 0;
  return context->window()->width();
}

bool isWide(const QWidget *context) { return isWideWidth(windowWidth(context)); }

}  // namespace ResponsiveContext

}  // namespace tavro
