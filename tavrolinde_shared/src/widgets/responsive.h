// The widths at which the program changes its layout. Widths are logical pixels (device pixels divided by
// the display's scale factor), which is what QWidget geometry already gives.
#pragma once

#include <QtGlobal>

class QWidget;

namespace tavro {

// A window is wide from 900 logical pixels: sheets become dialogs, detail pages take two columns.
inline constexpr qreal kWideWindowWidth = 900;

// The width bands of the home shell's layout area.
enum class WindowClass {
  compact,   // below 600
  medium,    // 600 up to 900
  expanded,  // 900 up to 1280
  large,     // 1280 and wider
};

WindowClass windowClassFor(qreal logicalWidth);

namespace ResponsiveContext {

// True when the width is at least 900.
bool isWideWidth(qreal logicalWidth);

// The logical width of the window that holds `context` (the widget itself when it is a window). A null
// context has width 0.
qreal windowWidth(const QWidget *context);

// Whether the window that holds `context` is wide.
bool isWide(const QWidget *context);

}  // namespace ResponsiveContext

}  // namespace tavro
