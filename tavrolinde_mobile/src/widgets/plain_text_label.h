// The label every screen writes its texts with: the text shown exactly as given (a customer named "<b>Rana"
// reads so, never as markup), in a kit text style, in a colour token that follows the theme.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace tavro {

struct TextStyle;

// `weight` replaces the style's own weight when given.
QLabel *plainTextLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt);
// The same, empty (its text set later) and word-wrapped, in `weight`.
QLabel *wrappedPlainTextLabel(const TextStyle &style, int weight, ColorToken tone, QWidget *parent);
// Word-wrapped, its colour kept on the token by the label's own style sheet rather than its palette, so a
// parent's style sheet does not recolour it.
QLabel *wrappedSheetColorLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent);
// A word-wrapped label asks for little width, so a bubble or a box that sizes to it folds even a short text
// into a narrow column: this makes `label` take the width its current text and font need, up to `room`, and
// wrap only beyond that.
void keepWrappedTextWidth(QLabel *label, int room);

}  // namespace tavro
