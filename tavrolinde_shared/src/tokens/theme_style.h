// The application style under the theme's style sheet: Fusion, with the theme's icon size and tooltip delay.
#pragma once

namespace tavro {

// Installs the style once; later calls do nothing.
void installThemeStyle();

}  // namespace tavro
