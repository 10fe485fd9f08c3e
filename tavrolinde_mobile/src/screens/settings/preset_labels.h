// The names of the theme presets on the brand chips, and which brand preset of another vertical stays
// pinned as a chip of its own.
#pragma once

#include "tavrolinde_shared/src/tokens/preset.h"

#include <QString>

#include <optional>

namespace tavro {

// The stored slug when it is not empty, differs from the brand default and is one of the verticals' brand
// presets; none otherwise.
std::optional<QString> pinnedBrandSlug(const QString &storedSlug, const QString &brandDefaultSlug);

// The chip label of a core preset by slug ("Emerald Trust" | "এমেরাল্ড ট্রাস্ট"); the preset's own display
// name for any other.
QString corePresetLabel(bool bengali, const Preset &preset);

// Whether the slug is one of the verticals' brand presets (not a core one).
bool isBrandPresetSlug(const QString &slug);

}  // namespace tavro
