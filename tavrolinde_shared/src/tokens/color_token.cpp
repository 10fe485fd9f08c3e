/*
 * Turns tokens into their names and back through one table indexed by the token's value. The list
 * of tokens and the reverse lookup are built on the first call and then kept, so later calls only
 * read them.
 */
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QHash>

namespace tavro {

namespace color_token_detail {

// The order must follow the enum: colorTokenName(ColorToken::accent) reads entry 11.
constexpr const char *kTokenNames[kColorTokenCount] = {
    "bg",           "surface",        "surfaceElevated", "surfaceSunken", "fg",           "fgMuted",
    "fgSubtle",     "fgInverse",      "border",          "borderStrong",  "borderSubtle", "accent",
    "accentFg",     "accentHover",    "accentActive",    "accentSubtle",  "accentStrong", "accent2",
    "accent2Subtle", "success",       "successFg",       "successSubtle", "successStrong", "warning",
    "warningFg",    "warningSubtle",  "warningStrong",   "danger",        "dangerFg",     "dangerSubtle",
    "dangerStrong", "info",           "infoFg",          "infoSubtle",    "infoStrong",   "focusRing",
    "overlay",      "globeSphere",    "globeLand",       "globeGraticule", "globeMarker", "globeSelected",
};

// globeSelected is 41, so the count must be 42. The strings are not compared with the enum; their
// order is kept by hand.
static_assert(static_cast<std::size_t>(ColorToken::globeSelected) + 1 == kColorTokenCount);

}  // namespace color_token_detail

const std::array<ColorToken, kColorTokenCount> &allColorTokens() {
  static const auto tokens = [] {
    std::array<ColorToken, kColorTokenCount> all{};
    for (std::size_t i = 0; i < kColorTokenCount; ++i) all[i] = static_cast<ColorToken>(i);
    return all;
  }();
  return tokens;
}

QString colorTokenName(ColorToken token) {
  const auto index = static_cast<std::size_t>(token);
  // A value cast from outside the enum gives a null string instead of a read past the table.
  if (index >= kColorTokenCount) return QString();
  return QString::fromLatin1(color_token_detail::kTokenNames[index]);
}

std::optional<ColorToken> colorTokenFromName(const QString &name) {
  static const auto byName = [] {
    QHash<QString, ColorToken> names;
    for (std::size_t i = 0; i < kColorTokenCount; ++i)
      names.insert(QString::fromLatin1(color_token_detail::kTokenNames[i]), static_cast<ColorToken>(i));
    return names;
  }();
  // The match is exact and case-sensitive.
  const auto it = byName.constFind(name);
  if (it == byName.constEnd()) return std::nullopt;
  return *it;
}

}  // namespace tavro
