// Small pieces the pages around sign-in share: a plain-text label in a kit style and a title bar with a back
// control.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QString>

class QLabel;
class QWidget;

namespace tavro {

// Word-wrapped, plain text (server and user texts never render as markup).
QLabel *authLabel(const TextStyle &style, int weight, ColorToken color, QWidget *parent);

}  // namespace tavro
