// One website theme as a card of the theme gallery: a drawn miniature of a storefront in the theme's four
// colours, its title with the "Current" badge and its two-line description. The colours are the website's,
// not this program's, so they are fixed here rather than taken from the design tokens.
#pragma once

#include "tavrolinde_mobile/src/state/themes.h"

#include <QColor>
#include <QString>

namespace tavro {

// The preview colours of a website theme, each "#RRGGBB".
struct ThemePalette {
  QString background;
  QString ink;
  QString accent;
  QString border;
  bool operator==(const ThemePalette &) const = default;
};

// The palette of the theme with that id; a neutral fallback for any other id.
ThemePalette themePaletteFor(const QString &themeId);
// The colour of "#RRGGBB" (the first "#" optional): opaque; opaque black for any other text.
QColor themeHexToColor(const QString &text);

}  // namespace tavro
