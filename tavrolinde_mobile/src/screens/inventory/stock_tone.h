// The tones of stock badges, with the text and background tokens each one paints in.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

namespace tavro {

enum class StockTone { inStock, low, out, info, warning, neutral };

struct StockToneColors {
  ColorToken foreground;
  ColorToken background;
};

constexpr StockToneColors stockToneColors(StockTone tone) {
  switch (tone) {
    case StockTone::inStock: return {ColorToken::success, ColorToken::successSubtle};
    case StockTone::low:
    case StockTone::warning: return {ColorToken::warning, ColorToken::warningSubtle};
    case StockTone::out: return {ColorToken::danger, ColorToken::dangerSubtle};
    case StockTone::info: return {ColorToken::info, ColorToken::infoSubtle};
    case StockTone::neutral: break;
  }
  return {ColorToken::fgMuted, ColorToken::surfaceSunken};
}

}  // namespace tavro
