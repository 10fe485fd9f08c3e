// Colours are named by their role, never by their value. A theme preset maps each role to a colour once
// for light and once for dark brightness; controls ask `ViraroziColors` for a role's colour.
#pragma once

#include <QRgb>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace tavro {

enum class ColorToken {
  bg,               // page background behind all content; also the app bar background
  surface,          // cards, sheets, bottom navigation bar, chips, filled inputs
  surfaceElevated,  // dialogs, pop-up menus, elevated cards, segmented pills
  surfaceSunken,    // sunken cards, progress-bar track, switch track when off
  fg,               // main text and icons; background of snack bars and tooltips
  fgMuted,          // secondary text, unselected icons and labels
  fgSubtle,         // captions, footers, secondary lines of list rows
  fgInverse,        // text on fg-coloured backgrounds
  border,           // dividers, input and card outlines
  borderStrong,     // unselected checkbox and radio
  borderSubtle,     // faint separators
  accent,           // brand colour: primary buttons, selection, links, progress
  accentFg,         // text and icons on accent
  accentHover,      // accent under the pointer; also the theme's inverse primary
  accentActive,     // accent while pressed
  accentSubtle,     // tinted background of selected items
  accentStrong,     // accent text and icons on accentSubtle
  accent2,          // the preset's second brand colour
  accent2Subtle,
  success,
  successFg,
  successSubtle,
  successStrong,
  warning,
  warningFg,
  warningSubtle,
  warningStrong,
  danger,
  dangerFg,
  dangerSubtle,
  dangerStrong,
  info,
  infoFg,
  infoSubtle,
  infoStrong,
  focusRing,  // outline of a focused input
  overlay,    // modal barrier and scrim behind sheets and dialogs (translucent)
  globeSphere,
  globeLand,
  globeGraticule,
  globeMarker,
  globeSelected,
};

inline constexpr std::size_t kColorTokenCount = 42;

// Every token in declaration order.
const std::array<ColorToken, kColorTokenCount> &allColorTokens();

// The token's name as written in code ("surfaceElevated"), for logs and test messages.
QString colorTokenName(ColorToken token);

// The token of a name written as in code; none for an unknown name.
std::optional<ColorToken> colorTokenFromName(const QString &name);

// One colour per token, indexed by the token's value. Colours are ARGB (alpha first).
using TokenMap = std::array<QRgb, kColorTokenCount>;

// Maps are shared and never change once built: a new map object means new colours, and holders notify
// their dependants by identity.
using TokenMapPtr = std::shared_ptr<const TokenMap>;

inline QRgb tokenColor(const TokenMap &map, ColorToken token) { return map[static_cast<std::size_t>(token)]; }

}  // namespace tavro
