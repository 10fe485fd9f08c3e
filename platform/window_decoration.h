// What the system draws around the main window. On Windows: the program's icon, and a title bar that
// follows the user's light or dark app theme, applied at once and again whenever the theme or the accent
// colour changes (platform/win32/title_bar_theme_win32.h). Elsewhere the window manager decides: nothing
// to do.
#pragma once

class QWidget;

namespace tavro {

// Call once for the top-level window, before it is shown; the following ends with the window.
void decorateHostWindow(QWidget *window);

}  // namespace tavro
