// The text of the staff pages: shown exactly as given (a name like "<b>Rana" reads so), word-wrapped, in a
// kit text style, its colour kept on a token by the label's own style sheet.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

class QLabel;
class QWidget;

namespace tavro {

struct TextStyle;

QLabel *staffText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent);

}  // namespace tavro
