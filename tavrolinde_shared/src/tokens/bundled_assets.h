// The resources compiled into the program: the Noto fonts under :/fonts/ and the icon set under :/icons/.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

// Family names of the bundled faces. Text styles name kBengaliFallbackFamily after their primary family so
// that Bengali renders with the bundled face on every machine; the short alias resolves to the real family
// once the fonts are registered.
inline constexpr const char *kPrimaryFontFamily = "Noto Sans";
inline constexpr const char *kBengaliFontFamily = "Noto Sans Bengali";
inline constexpr const char *kBengaliFallbackFamily = "NotoSansBengali";

// Makes the compiled-in resources reachable (idempotent). The resources live in a static library, whose
// initialiser the linker may drop unless something calls it.
void ensureBundledResources();

// Registers the bundled fonts with the font database and maps the "NotoSansBengali" alias (idempotent).
// Returns the families now available from the bundle; empty when no font could be loaded. The program's
// entry calls it before the first window is built.
QStringList registerBundledFonts();

// The family list every text style uses: the primary family, then the Bengali fallback.
QStringList appFontFamilies();

}  // namespace tavro
