// Theme presets: each maps every colour token to a colour for light and for dark brightness.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>

namespace tavro {

enum class Brightness { light, dark };

struct Preset {
  QString slug;  // the stable key the preferences and saved workspaces record
  QString name;  // display name
  TokenMapPtr light;
  TokenMapPtr dark;

  const TokenMapPtr &mapFor(Brightness brightness) const { return brightness == Brightness::dark ? dark : light; }
};

inline constexpr const char *kDefaultPresetSlug = "emerald-trust";

// The core table's entry for the slug, else the brand table's, else "emerald-trust". Slugs compare exactly
// (no case folding); an empty or unknown slug gives the default. The reference stays valid for the
// program's life and its maps are the same objects on every call.
const Preset &presetBySlug(const QString &slug);

// The five presets a user may pick, in table order: emerald-trust, royal-blue, terracotta, midnight,
// paper-white.
const QList<Preset> &corePresets();

// The defaults of the business verticals: gadget-emerald, super-fresh, zephorn-drive.
const QList<Preset> &brandPresets();

}  // namespace tavro
