// How deep a JSON text from outside may nest. Copying, comparing and writing a parsed value recurse once per
// level, so a deeper document (100,000 brackets fit in one live-channel frame) would overflow the stack: it is
// malformed, like any other text the parser refuses. What the program reads nests a handful of levels.
#pragma once

#include <string_view>

namespace tavro {

inline constexpr int kMaxJsonDepth = 64;

// Whether no array or object in the text lies deeper than kMaxJsonDepth, counted in one pass without building
// anything (brackets inside strings do not count). Exact for well-formed JSON; a malformed text the parser
// refuses at its first fault, before any level the count missed. parseJson checks it first.
bool jsonDepthWithinLimit(std::string_view utf8);

}  // namespace tavro
