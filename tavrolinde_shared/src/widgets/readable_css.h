#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <optional>

namespace tavro {

class ViraroziColors;

// The colour for a style sheet's `color:` of text in `token`, read through readableTextToken (against `ground`
// when the text stands on a fill of its own). A sheet that wrote cssColor there would draw a state's base
// colour as text, and in some presets' dark themes that dark red or blue does not stand out from the page.
QString cssTextColor(const ViraroziColors &colors, ColorToken token, std::optional<ColorToken> ground = std::nullopt);

}  // namespace tavro
