// Small bindings that keep a control's colours and texts on the theme: a widget's text colour or style
// sheet follows its colour holder (re-applied when the preset or brightness changes), and text styles come
// from the theme's scale. A widget keeps one binding of each kind: binding it again replaces the earlier one.
#pragma once

#include <QColor>

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace tavro {

class ViraroziColors;

// The theme's text scale (sizes, weights, families; the colours are the controls' business).
const TextTheme &kitTextTheme();

// The style's font, with its weight replaced when one is given.
QFont kitFont(const TextStyle &style, std::optional<int> weight = std::nullopt);

// The colour text in `token` is drawn in. A state's base colour (danger, info, success, warning) is a fill
// first: where it does not stand out from the page's grounds by 4.5:1 (the dark red and blue of some presets'
// dark themes), text takes the family's strong colour, which is made to be read on dark grounds. The lowest-
// emphasis grey (fgSubtle, the same in both brightnesses) reads on the light grounds but not on the dark ones:
// there a caption takes the secondary grey (fgMuted). Every other token is drawn as it is.
QColor readableTextColor(const ViraroziColors &colors, ColorToken token);
// The same rule as a token, against `ground` when the text stands on a ground of its own (a chip's fill), else
// against the page's grounds.
ColorToken readableTextToken(const ViraroziColors &colors, ColorToken token, std::optional<ColorToken> ground = std::nullopt);

// Keeps the widget's text colour (palette WindowText, Text and ButtonText) on `token`, read through
// readableTextColor; a push button's through bindButtonTextColor.
void bindTextColor(QWidget *widget, ColorToken token);

// Keeps a push button's text on `token` while it is enabled. The application's style sheet colours every
// button variant, and a sheet wins over a palette, so the rule goes at the end of the button's own sheet
// (keeping what else it holds); a disabled button keeps the theme's muted text. The colour is read through
// readableTextColor.
void bindButtonTextColor(QPushButton *button, ColorToken token);

// Sets the widget's own style sheet from the colours now and again whenever they change.
void bindStyleSheet(QWidget *widget, std::function<QString(const ViraroziColors &)> make);

// A token's colour written for a style sheet ("#RRGGBB", or rgba() when translucent).
QString cssColor(const ViraroziColors &colors, ColorToken token);

// The text as it fits in `width`: unchanged when its advance fits, else cut with an ellipsis. (Qt's eliding
// alone measures complex scripts such as Bengali a little wider than their advance and would cut text that
// fits.)
QString fitText(const QFontMetrics &metrics, const QString &text, int width);

// Calls `update()` on the widget whenever its colours change (for controls that paint themselves).
void repaintOnThemeChange(QWidget *widget);

}  // namespace tavro
