/*
 * Holds the colour tables of the presets and expands them into full token maps. Each preset gives
 * one Base per brightness; makePreset pairs it with a shared set of state colours, and makeMap
 * spreads both over all 42 tokens. The core and brand lists are built separately on first use and
 * then stay unchanged, and presetBySlug searches them in that order.
 */
#include "tavrolinde_shared/src/tokens/preset.h"

namespace tavro {

namespace preset_detail {

// The colours one brightness of a preset chooses freely; the rest follow the rules every preset keeps
// (borderStrong is fgMuted, the globe's marker and selection are accent and accentStrong, a core preset's
// second colour is its first).
struct Base {
  // The tables below fill this struct by position, and every field has the same type. Moving a
  // field, or leaving out a value in a table, shifts the later colours without a compile error.
  QRgb bg, surface, surfaceElevated, surfaceSunken;
  QRgb fg, fgMuted, fgSubtle, fgInverse;
  QRgb border, borderSubtle;
  QRgb accent, accentFg, accentHover, accentActive, accentSubtle, accentStrong;
  QRgb accent2, accent2Subtle;  // 0: the same as accent and accentSubtle
  QRgb focusRing, overlay;
  QRgb globeSphere, globeLand, globeGraticule;
};

// The field order matches the order of each state's tokens in ColorToken: the plain colour, then
// Fg, Subtle and Strong.
struct Family {
  QRgb base, fg, subtle, strong;
};

// Also filled by position, so the sets below list success, warning, danger and info in this order.
struct States {
  Family success, warning, danger, info;
};

// The success family is the same in every preset, and so is the dark warning family.
constexpr Family kSuccessLight{0xFF15803D, 0xFFFFFFFF, 0xFFDCFCE7, 0xFF166534};
// In dark brightness the text colour and the subtle background are the same deep green; the strong
// colour is the pale one that reads on it.
constexpr Family kSuccessDark{0xFF22C55E, 0xFF052E16, 0xFF052E16, 0xFF86EFAC};
// Shared as well, by the core and the brand light sets.
constexpr Family kWarningLight{0xFFB45309, 0xFFFFFFFF, 0xFFFEF3C7, 0xFF92400E};
constexpr Family kWarningDark{0xFFF59E0B, 0xFF451A03, 0xFF451A03, 0xFFFCD34D};

constexpr States kCoreLight{kSuccessLight, kWarningLight, {0xFFB91C1C, 0xFFFFFFFF, 0xFFFEE2E2, 0xFF991B1B},
                            {0xFF1D4ED8, 0xFFFFFFFF, 0xFFDBEAFE, 0xFF1E3A8A}};
// Danger and info stay deep colours with white text here, unlike success and warning in the same
// set, which are bright with dark text.
constexpr States kCoreDark{kSuccessDark, kWarningDark, {0xFF991B1B, 0xFFFFFFFF, 0xFF450A0A, 0xFFFECACA},
                           {0xFF1E40AF, 0xFFFFFFFF, 0xFF172554, 0xFF93C5FD}};
// Brand presets: the brighter red and a sky-blue info.
constexpr States kBrandLight{kSuccessLight, kWarningLight, {0xFFDC2626, 0xFFFFFFFF, 0xFFFEE2E2, 0xFFB91C1C},
                             {0xFF0369A1, 0xFFFFFFFF, 0xFFE0F2FE, 0xFF075985}};
// Here danger and info are bright with dark text, in line with success and warning.
constexpr States kBrandDark{kSuccessDark, kWarningDark, {0xFFF87171, 0xFF450A0A, 0xFF450A0A, 0xFFFECACA},
                            {0xFF38BDF8, 0xFF082F49, 0xFF082F49, 0xFFBAE6FD}};

// Fills one map from a Base and a set of state colours. Every token needs a value here: the map
// starts out zeroed, so a token added to the enum without a set call would come out as fully
// transparent black.
TokenMapPtr makeMap(const Base &b, const States &s) {
  auto map = std::make_shared<TokenMap>();
  auto set = [&](ColorToken t, QRgb c) { (*map)[static_cast<std::size_t>(t)] = c; };
  using T = ColorToken;
  set(T::bg, b.bg);
  set(T::surface, b.surface);
  set(T::surfaceElevated, b.surfaceElevated);
  set(T::surfaceSunken, b.surfaceSunken);
  set(T::fg, b.fg);
  set(T::fgMuted, b.fgMuted);
  set(T::fgSubtle, b.fgSubtle);
  set(T::fgInverse, b.fgInverse);
  set(T::border, b.border);
  set(T::borderStrong, b.fgMuted);
  set(T::borderSubtle, b.borderSubtle);
  set(T::accent, b.accent);
  set(T::accentFg, b.accentFg);
  set(T::accentHover, b.accentHover);
  set(T::accentActive, b.accentActive);
  set(T::accentSubtle, b.accentSubtle);
  set(T::accentStrong, b.accentStrong);
  set(T::accent2, b.accent2 ? b.accent2 : b.accent);
  set(T::accent2Subtle, b.accent2Subtle ? b.accent2Subtle : b.accentSubtle);
  // The two arrays run in parallel: entry i of one belongs to entry i of the other.
  const Family *families[] = {&s.success, &s.warning, &s.danger, &s.info};
  const T firsts[] = {T::success, T::warning, T::danger, T::info};
  for (int i = 0; i < 4; ++i) {
    // Relies on each state's four tokens standing next to each other in the enum. Warning starts
    // at 23, so its Fg, Subtle and Strong land on 24, 25 and 26. A token inserted inside one of
    // these groups would send the colours to the wrong roles.
    const int first = static_cast<int>(firsts[i]);
    set(static_cast<T>(first), families[i]->base);
    set(static_cast<T>(first + 1), families[i]->fg);
    set(static_cast<T>(first + 2), families[i]->subtle);
    set(static_cast<T>(first + 3), families[i]->strong);
  }
  set(T::focusRing, b.focusRing);
  set(T::overlay, b.overlay);
  set(T::globeSphere, b.globeSphere);
  set(T::globeLand, b.globeLand);
  set(T::globeGraticule, b.globeGraticule);
  set(T::globeMarker, b.accent);
  set(T::globeSelected, b.accentStrong);
  // Returned as a pointer to a const map, so from here on the colours can only be read.
  return map;
}

// The brand flag picks the state colours for both brightnesses together. It does not affect
// accent2: that depends only on whether the Base holds zeros there.
Preset makePreset(const char *slug, const char *name, const Base &light, const Base &dark, bool brand) {
  return Preset{QString::fromLatin1(slug), QString::fromLatin1(name),
                makeMap(light, brand ? kBrandLight : kCoreLight), makeMap(dark, brand ? kBrandDark : kCoreDark)};
}

// clang-format off
QList<Preset> buildCorePresets() {
  // Each Base takes three rows of 8, 8 and 7 values: backgrounds and text; borders and accents;
  // then accent2, accent2Subtle, focusRing, overlay and the three globe colours. The zeros in the
  // third row make the second colour follow the first: in the light emerald-trust table accent2
  // becomes 0xFF047857 and accent2Subtle 0xFFD1FAE5. The overlay is the one translucent entry,
  // 0x80 being about half opacity. The first preset in this list is also the fallback of
  // presetBySlug, so reordering changes the default.
  return {
      makePreset("emerald-trust", "Emerald Trust",
          {0xFFFAFAFA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF4F4F5, 0xFF18181B, 0xFF52525B, 0xFF71717A, 0xFFFFFFFF,
           0xFFE4E4E7, 0xFFF4F4F5, 0xFF047857, 0xFFFFFFFF, 0xFF065F46, 0xFF064E3B, 0xFFD1FAE5, 0xFF065F46,
           0, 0, 0xFF047857, 0x80000000, 0xFFEAEAEC, 0xFFCFCFD3, 0xFFB3B3B8},
          {0xFF09090B, 0xFF18181B, 0xFF27272A, 0xFF0A0A0A, 0xFFFAFAFA, 0xFFA1A1AA, 0xFF71717A, 0xFF18181B,
           0xFF3F3F46, 0xFF27272A, 0xFF10B981, 0xFF022C22, 0xFF34D399, 0xFF6EE7B7, 0xFF022C22, 0xFF6EE7B7,
           0, 0, 0xFF34D399, 0xB3000000, 0xFF0A0A0A, 0xFF45454C, 0xFF2C2C31},
          false),
      makePreset("royal-blue", "Royal Blue",
          {0xFFFAFAFA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF1F5F9, 0xFF0F172A, 0xFF475569, 0xFF64748B, 0xFFFFFFFF,
           0xFFE2E8F0, 0xFFF1F5F9, 0xFF1E40AF, 0xFFFFFFFF, 0xFF1E3A8A, 0xFF172554, 0xFFDBEAFE, 0xFF1E3A8A,
           0, 0, 0xFF3B82F6, 0x800F172A, 0xFFE8EDF3, 0xFFCBD5E1, 0xFFAAB6C6},
          {0xFF020617, 0xFF0F172A, 0xFF1E293B, 0xFF01040F, 0xFFF8FAFC, 0xFF94A3B8, 0xFF64748B, 0xFF0F172A,
           0xFF334155, 0xFF1E293B, 0xFF60A5FA, 0xFF0C1738, 0xFF93C5FD, 0xFFBFDBFE, 0xFF172554, 0xFFBFDBFE,
           0, 0, 0xFF93C5FD, 0xB3000000, 0xFF01040F, 0xFF3B4759, 0xFF243044},
          false),
      makePreset("terracotta", "Terracotta",
          {0xFFFDFAF6, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF5F5F4, 0xFF1C1917, 0xFF57534E, 0xFF78716C, 0xFFFFFFFF,
           0xFFE7E5E4, 0xFFF5F5F4, 0xFFC2410C, 0xFFFFFFFF, 0xFF9A3412, 0xFF7C2D12, 0xFFFFEDD5, 0xFF9A3412,
           0, 0, 0xFFEA580C, 0x801C1917, 0xFFEEEBE8, 0xFFD6D3D1, 0xFFB8B3AE},
          {0xFF0C0A09, 0xFF1C1917, 0xFF292524, 0xFF0A0908, 0xFFFAFAF9, 0xFFA8A29E, 0xFF78716C, 0xFF1C1917,
           0xFF44403C, 0xFF292524, 0xFFFB923C, 0xFF431407, 0xFFFDBA74, 0xFFFED7AA, 0xFF431407, 0xFFFED7AA,
           0, 0, 0xFFFDBA74, 0xB3000000, 0xFF0A0908, 0xFF4A4541, 0xFF2E2A27},
          false),
      makePreset("midnight", "Midnight",
          {0xFFF8FAFC, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF1F5F9, 0xFF020617, 0xFF475569, 0xFF64748B, 0xFFFFFFFF,
           0xFFE2E8F0, 0xFFF1F5F9, 0xFF4338CA, 0xFFFFFFFF, 0xFF3730A3, 0xFF312E81, 0xFFE0E7FF, 0xFF3730A3,
           0, 0, 0xFF6366F1, 0x99020617, 0xFFE8EDF3, 0xFFCBD5E1, 0xFFAAB6C6},
          {0xFF020617, 0xFF0F172A, 0xFF1E293B, 0xFF01040F, 0xFFF8FAFC, 0xFF94A3B8, 0xFF64748B, 0xFF020617,
           0xFF334155, 0xFF1E293B, 0xFF818CF8, 0xFF1E1B4B, 0xFFA5B4FC, 0xFFC7D2FE, 0xFF1E1B4B, 0xFFC7D2FE,
           0, 0, 0xFFA5B4FC, 0xCC000000, 0xFF01040F, 0xFF3B4759, 0xFF243044},
          false),
      makePreset("paper-white", "Paper White",
          {0xFFFBFAF7, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF3F1EC, 0xFF1A1A1A, 0xFF525252, 0xFF737373, 0xFFFFFFFF,
           0xFFE7E4DD, 0xFFF3F1EC, 0xFF3F6212, 0xFFFFFFFF, 0xFF365314, 0xFF1A2E05, 0xFFECFCCB, 0xFF365314,
           0, 0, 0xFF4D7C0F, 0x66000000, 0xFFEFEDE7, 0xFFD8D5CC, 0xFFBDB9AE},
          {0xFF0A0A0A, 0xFF171717, 0xFF262626, 0xFF050505, 0xFFFAFAFA, 0xFFA3A3A3, 0xFF737373, 0xFF171717,
           0xFF404040, 0xFF262626, 0xFFA3E635, 0xFF1A2E05, 0xFFBEF264, 0xFFD9F99D, 0xFF1A2E05, 0xFFD9F99D,
           0, 0, 0xFFBEF264, 0xB3000000, 0xFF050505, 0xFF454545, 0xFF2B2B2B},
          false),
  };
}

// These tables have the same layout but give accent2 and accent2Subtle their own colours, and pass
// true to get the brand state sets. Slug and display name need not resemble each other; only the
// slug is used for lookup.
QList<Preset> buildBrandPresets() {
  return {
      makePreset("gadget-emerald", "Brindexa Emerald",
          {0xFFF5F6FB, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFEDEFF6, 0xFF14151F, 0xFF4B5063, 0xFF6B7085, 0xFFFFFFFF,
           0xFFE1E4EE, 0xFFEDEFF6, 0xFF0E7C66, 0xFFFFFFFF, 0xFF0B6352, 0xFF084C3F, 0xFFD1FAE5, 0xFF0B6352,
           0xFF0891B2, 0xFFCFFAFE, 0xFF059669, 0x8C14151F, 0xFFE6E9F2, 0xFFC9CEDD, 0xFFA9AFC2},
          {0xFF09090B, 0xFF18181B, 0xFF27272A, 0xFF0A0A0A, 0xFFFAFAFA, 0xFFA1A1AA, 0xFF71717A, 0xFF18181B,
           0xFF3F3F46, 0xFF27272A, 0xFF34D399, 0xFF04231A, 0xFF6EE7B7, 0xFFA7F3D0, 0xFF052E22, 0xFFA7F3D0,
           0xFF22D3EE, 0xFF083344, 0xFF6EE7B7, 0xB3000000, 0xFF0A0A0A, 0xFF45454C, 0xFF2C2C31},
          true),
      makePreset("super-fresh", "Quorvela Fresh",
          {0xFFFBFAF5, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFF2F3EA, 0xFF1A1F14, 0xFF4F5645, 0xFF6E7563, 0xFFFFFFFF,
           0xFFE3E5D8, 0xFFF2F3EA, 0xFF15803D, 0xFFFFFFFF, 0xFF166534, 0xFF14532D, 0xFFDCFCE7, 0xFF166534,
           0xFFEA580C, 0xFFFFEDD5, 0xFF16A34A, 0x801A1F14, 0xFFEBEDE2, 0xFFD2D6C4, 0xFFB5BAA5},
          {0xFF0E120A, 0xFF171C10, 0xFF222816, 0xFF0A0D07, 0xFFF7F8F2, 0xFFA9AF9C, 0xFF7A8070, 0xFF171C10,
           0xFF3A4230, 0xFF222816, 0xFF4ADE80, 0xFF06230F, 0xFF86EFAC, 0xFFBBF7D0, 0xFF0A2E15, 0xFFBBF7D0,
           0xFFFB923C, 0xFF431407, 0xFF86EFAC, 0xB3000000, 0xFF0A0D07, 0xFF434B38, 0xFF2A3120},
          true),
      makePreset("zephorn-drive", "Zephorn Drive",
          {0xFFF4F6FA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFEBEEF5, 0xFF111827, 0xFF4B5563, 0xFF6B7280, 0xFFFFFFFF,
           0xFFDEE3EC, 0xFFEBEEF5, 0xFF1D4ED8, 0xFFFFFFFF, 0xFF1E40AF, 0xFF1E3A8A, 0xFFDBEAFE, 0xFF1E40AF,
           0xFFEA580C, 0xFFFFEDD5, 0xFF3B82F6, 0x8C111827, 0xFFE5E9F1, 0xFFC8CFDC, 0xFFA8B1C2},
          {0xFF0A0E17, 0xFF131826, 0xFF1C2333, 0xFF070A11, 0xFFF3F4F6, 0xFF9CA3AF, 0xFF6B7280, 0xFF131826,
           0xFF2F3848, 0xFF1C2333, 0xFF60A5FA, 0xFF0A1A33, 0xFF93C5FD, 0xFFBFDBFE, 0xFF0F2247, 0xFFBFDBFE,
           0xFFFB923C, 0xFF431407, 0xFF93C5FD, 0xB3000000, 0xFF070A11, 0xFF39445A, 0xFF232B3B},
          true),
  };
}
// clang-format on

}  // namespace preset_detail

const QList<Preset> &corePresets() {
  // Built once, on the first call, and never changed afterwards. References to its presets
  // therefore stay valid while the program runs, which matters to holders of a plain pointer such
  // as AppTheme's preset_.
  static const QList<Preset> presets = preset_detail::buildCorePresets();
  return presets;
}

const QList<Preset> &brandPresets() {
  // Kept apart from the core list, so a caller that offers only core presets does not have to
  // filter.
  static const QList<Preset> presets = preset_detail::buildBrandPresets();
  return presets;
}

// Compares slugs exactly, core presets first, so a slug used in both lists would give the core
// one. The search is linear over eight presets.
const Preset &presetBySlug(const QString &slug) {
  for (const Preset &preset : corePresets()) {
    if (preset.slug == slug) return preset;
  }
  for (const Preset &preset : brandPresets()) {
    if (preset.slug == slug) return preset;
  }
  // An unknown slug gives the first core preset, emerald-trust, with no sign of the miss. A caller
  // that needs to know compares the returned preset's slug with the one it asked for.
  return corePresets().front();
}

}  // namespace tavro
