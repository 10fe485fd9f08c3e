// The application style under the theme's style sheet: Fusion, with the theme's icon size and tooltip delay.
// It also lets Enter press a focused button as Space does (check boxes and radio buttons excepted); a
// push button of a dialog keeps Qt's own handling, where the focused button is the default. A drop-down
// takes the mouse wheel only once it has the focus: scrolling a form past it scrolls the form and leaves
// its choice alone.
#pragma once

namespace tavro {

// Installs the style once; later calls do nothing.
void installThemeStyle();

}  // namespace tavro
