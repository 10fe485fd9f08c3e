// Icons from the bundled icon set (bootstrap-icons SVGs under :/icons/), tinted by colour token.
//
// The icon reads its colour when it is painted, from the holder in force at `context` (or the application
// holder), so a theme change re-tints every icon on the next repaint without rebuilding it. Names are the
// file names without ".svg" ("search", "x-lg"); an unknown name gives a null icon and a warning in the log.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

class QWidget;

namespace tavro {

QIcon themedIcon(const QString &name, ColorToken token, const QWidget *context = nullptr);

// True when the bundled icon set holds `name`.
bool hasBundledIcon(const QString &name);

// One rendering at `size` logical pixels in the token's colour at `context` (device pixel ratio of the
// context's screen), for places that need a pixmap rather than an icon.
QPixmap themedPixmap(const QString &name, ColorToken token, int size, const QWidget *context = nullptr);

}  // namespace tavro
