/*
 * Pins preset colours to written tables and to rules that hold between tokens. A lookup goes from
 * slug to preset, to the map for a brightness, to a token's 32-bit colour, which is printed as
 * eight hex digits for comparison. emerald-trust is checked token by token, while the other
 * presets are checked on selected tokens and then on the relations they share with it. Changing a
 * preset colour therefore means updating its table row and any token tied to it.
 */
#include "tavrolinde_shared/src/tokens/preset.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using T = ColorToken;

// An unknown slug does not fail here but yields emerald-trust colours, so callers with slugs from
// a table check the slug first.
QRgb presetColor(const QString &slug, Brightness brightness, ColorToken token) {
  return tokenColor(*presetBySlug(slug).mapFor(brightness), token);
}

// Alpha comes first, then red, green and blue. Padding restores leading zeros that number() drops:
// 0x0A0B0C0D prints as A0B0C0D and becomes 0A0B0C0D.
QString presetHex(QRgb c) { return QString::number(c, 16).toUpper().rightJustified(8, QLatin1Char('0')); }

TEST(TokensPresetBySlug, FallsBackToEmeraldTrustAndComparesExactly) {
  struct Case {
    const char *slug;
    const char *expected;
  };
  // Wrong capitals and a leading space count as unknown, so a slug is neither trimmed nor
  // case-folded before the lookup.
  const Case cases[] = {
      {"", "emerald-trust"},           {"no-such-preset", "emerald-trust"}, {"EMERALD-TRUST", "emerald-trust"},
      {"Royal-Blue", "emerald-trust"}, {" royal-blue", "emerald-trust"},    {"royal-blue", "royal-blue"},
      {"paper-white", "paper-white"},  {"zephorn-drive", "zephorn-drive"},  {"gadget-emerald", "gadget-emerald"},
      {"super-fresh", "super-fresh"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(presetBySlug(QString::fromUtf8(c.slug)).slug, QString::fromLatin1(c.expected)) << c.slug;
  }
  // The same preset object and maps every time: holders compare maps by identity.
  EXPECT_EQ(&presetBySlug(QStringLiteral("royal-blue")), &presetBySlug(QStringLiteral("royal-blue")));
  // `light` is a pointer to the map, so equality here means the very same map object, not just
  // equal colours.
  EXPECT_EQ(presetBySlug(QString()).light, presetBySlug(QStringLiteral("emerald-trust")).light);
}

TEST(TokensPresetBySlug, CoreListHoldsFiveInTableOrderAndNoBrandPreset) {
  QStringList slugs;
  for (const Preset &p : corePresets()) slugs << p.slug;
  EXPECT_EQ(slugs, QStringList({"emerald-trust", "royal-blue", "terracotta", "midnight", "paper-white"}));
  QStringList brands;
  // Joining slug and name lets one list comparison check both, along with the order of the brand
  // presets.
  for (const Preset &p : brandPresets()) brands << p.slug + QLatin1Char('=') + p.name;
  EXPECT_EQ(brands, QStringList({"gadget-emerald=Brindexa Emerald", "super-fresh=Quorvela Fresh",
                                 "zephorn-drive=Zephorn Drive"}));
  EXPECT_EQ(corePresets().at(0).name, QStringLiteral("Emerald Trust"));
  EXPECT_EQ(corePresets().at(4).name, QStringLiteral("Paper White"));
}

TEST(TokensEmeraldTrust, EveryTokenMatchesTheTableInBothBrightnesses) {
  // token, light, dark
  const char *table = R"(bg FFFAFAFA FF09090B
surface FFFFFFFF FF18181B
surfaceElevated FFFFFFFF FF27272A
surfaceSunken FFF4F4F5 FF0A0A0A
fg FF18181B FFFAFAFA
fgMuted FF52525B FFA1A1AA
fgSubtle FF71717A FF71717A
fgInverse FFFFFFFF FF18181B
border FFE4E4E7 FF3F3F46
borderStrong FF52525B FFA1A1AA
borderSubtle FFF4F4F5 FF27272A
accent FF047857 FF10B981
accentFg FFFFFFFF FF022C22
accentHover FF065F46 FF34D399
accentActive FF064E3B FF6EE7B7
accentSubtle FFD1FAE5 FF022C22
accentStrong FF065F46 FF6EE7B7
accent2 FF047857 FF10B981
accent2Subtle FFD1FAE5 FF022C22
success FF15803D FF22C55E
successFg FFFFFFFF FF052E16
successSubtle FFDCFCE7 FF052E16
successStrong FF166534 FF86EFAC
warning FFB45309 FFF59E0B
warningFg FFFFFFFF FF451A03
warningSubtle FFFEF3C7 FF451A03
warningStrong FF92400E FFFCD34D
danger FFB91C1C FF991B1B
dangerFg FFFFFFFF FFFFFFFF
dangerSubtle FFFEE2E2 FF450A0A
dangerStrong FF991B1B FFFECACA
info FF1D4ED8 FF1E40AF
infoFg FFFFFFFF FFFFFFFF
infoSubtle FFDBEAFE FF172554
infoStrong FF1E3A8A FF93C5FD
focusRing FF047857 FF34D399
overlay 80000000 B3000000
globeSphere FFEAEAEC FF0A0A0A
globeLand FFCFCFD3 FF45454C
globeGraticule FFB3B3B8 FF2C2C31
globeMarker FF047857 FF10B981
globeSelected FF065F46 FF6EE7B7)";
  // Counts the rows that were really compared, so a line lost from the table fails at the end.
  int rows = 0;
  for (const QString &line : QString::fromLatin1(table).split(QLatin1Char('\n'))) {
    // Fields are separated by exactly one space. A doubled space would add an empty field and fail
    // the size check.
    const QStringList f = line.split(QLatin1Char(' '));
    ASSERT_EQ(f.size(), 3) << line.toStdString();
    // The lookup gives an optional, so the assertion below has to come before `*token` is used.
    const auto token = colorTokenFromName(f[0]);
    ASSERT_TRUE(token.has_value()) << f[0].toStdString();
    EXPECT_EQ(presetHex(presetColor(QStringLiteral("emerald-trust"), Brightness::light, *token)), f[1]) << f[0].toStdString();
    EXPECT_EQ(presetHex(presetColor(QStringLiteral("emerald-trust"), Brightness::dark, *token)), f[2]) << f[0].toStdString();
    ++rows;
  }
  EXPECT_EQ(rows, 42);
}

TEST(TokensOtherPresets, TellingValuesMatchTheTable) {
  // slug: light bg, fg, accent, accent2, focusRing, overlay; dark bg, surface, accent, accentFg, overlay
  const char *table = R"(royal-blue FFFAFAFA FF0F172A FF1E40AF FF1E40AF FF3B82F6 800F172A FF020617 FF0F172A FF60A5FA FF0C1738 B3000000
terracotta FFFDFAF6 FF1C1917 FFC2410C FFC2410C FFEA580C 801C1917 FF0C0A09 FF1C1917 FFFB923C FF431407 B3000000
midnight FFF8FAFC FF020617 FF4338CA FF4338CA FF6366F1 99020617 FF020617 FF0F172A FF818CF8 FF1E1B4B CC000000
paper-white FFFBFAF7 FF1A1A1A FF3F6212 FF3F6212 FF4D7C0F 66000000 FF0A0A0A FF171717 FFA3E635 FF1A2E05 B3000000
gadget-emerald FFF5F6FB FF14151F FF0E7C66 FF0891B2 FF059669 8C14151F FF09090B FF18181B FF34D399 FF04231A B3000000
super-fresh FFFBFAF5 FF1A1F14 FF15803D FFEA580C FF16A34A 801A1F14 FF0E120A FF171C10 FF4ADE80 FF06230F B3000000
zephorn-drive FFF4F6FA FF111827 FF1D4ED8 FFEA580C FF3B82F6 8C111827 FF0A0E17 FF131826 FF60A5FA FF0A1A33 B3000000)";
  // The order must follow the table's columns: these six stand for fields 1 to 6 and the five dark
  // tokens below for fields 7 to 11.
  const T lightTokens[] = {T::bg, T::fg, T::accent, T::accent2, T::focusRing, T::overlay};
  const T darkTokens[] = {T::bg, T::surface, T::accent, T::accentFg, T::overlay};
  for (const QString &line : QString::fromLatin1(table).split(QLatin1Char('\n'))) {
    const QStringList f = line.split(QLatin1Char(' '));
    // One slug, six light and five dark values. Checked before the fields are indexed.
    ASSERT_EQ(f.size(), 12);
    // Stops at a misspelt or missing slug, which would otherwise be compared with the colours of
    // the emerald-trust fallback.
    ASSERT_EQ(presetBySlug(f[0]).slug, f[0]);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(presetHex(presetColor(f[0], Brightness::light, lightTokens[i])), f[1 + i])
          << f[0].toStdString() << " light " << colorTokenName(lightTokens[i]).toStdString();
    }
    for (int i = 0; i < 5; ++i) {
      // Dark values start after the slug and the six light ones: i = 0 reads field 7 (bg) and i =
      // 4 reads field 11 (overlay).
      EXPECT_EQ(presetHex(presetColor(f[0], Brightness::dark, darkTokens[i])), f[7 + i])
          << f[0].toStdString() << " dark " << colorTokenName(darkTokens[i]).toStdString();
    }
  }
}

TEST(TokensOtherPresets, EveryPresetKeepsTheSharedRules) {
  // A list of its own, so adding the brand presets leaves the core list as it is.
  QList<Preset> all = corePresets();
  all += brandPresets();
  const QString emerald = QStringLiteral("emerald-trust");
  for (const Preset &p : all) {
    // Core and brand presets follow different rules below, and the slug decides which ones apply.
    // The two iterators come from separate calls, so brandPresets() has to return the same list
    // object each time.
    const bool brand = std::any_of(brandPresets().begin(), brandPresets().end(),
                                   [&](const Preset &b) { return b.slug == p.slug; });
    for (Brightness b : {Brightness::light, Brightness::dark}) {
      const TokenMap &m = *p.mapFor(b);
      const std::string where = p.slug.toStdString() + (b == Brightness::dark ? " dark" : " light");
      for (ColorToken t : allColorTokens()) {
        // The overlay is meant to be see-through, for example alpha 0x80 in emerald-trust light.
        // Every other token must be opaque.
        if (t == T::overlay) continue;
        EXPECT_EQ(qAlpha(tokenColor(m, t)), 255) << where << " " << colorTokenName(t).toStdString();
      }
      // These tokens are tied in pairs, so changing one means changing its partner. In
      // emerald-trust light, borderStrong and fgMuted are both FF52525B.
      EXPECT_EQ(tokenColor(m, T::borderStrong), tokenColor(m, T::fgMuted)) << where;
      EXPECT_EQ(tokenColor(m, T::globeMarker), tokenColor(m, T::accent)) << where;
      EXPECT_EQ(tokenColor(m, T::globeSelected), tokenColor(m, T::accentStrong)) << where;
      // A core preset has a single accent. Brand presets may use a second one, as super-fresh does
      // with FF15803D and FFEA580C.
      if (!brand) {
        EXPECT_EQ(tokenColor(m, T::accent2), tokenColor(m, T::accent)) << where;
        EXPECT_EQ(tokenColor(m, T::accent2Subtle), tokenColor(m, T::accentSubtle)) << where;
      }
      for (T t : {T::success, T::successFg, T::successSubtle, T::successStrong}) {
        // The success colours are shared by all presets in both brightnesses, so a change in
        // emerald-trust has to be made everywhere.
        EXPECT_EQ(tokenColor(m, t), presetColor(emerald, b, t)) << where;
      }
      if (b == Brightness::light) {
        // In light mode these surfaces and the text on filled colours are plain white in every
        // preset.
        for (T t : {T::surface, T::surfaceElevated, T::fgInverse, T::accentFg, T::successFg, T::warningFg,
                    T::dangerFg, T::infoFg}) {
          EXPECT_EQ(tokenColor(m, t), 0xFFFFFFFFu) << where << " " << colorTokenName(t).toStdString();
        }
      } else {
        // In dark mode the warning group is shared with emerald-trust, like the success group. For
        // light mode only the white warningFg is checked.
        for (T t : {T::warning, T::warningFg, T::warningSubtle, T::warningStrong}) {
          EXPECT_EQ(tokenColor(m, t), presetColor(emerald, b, t)) << where;
        }
        EXPECT_EQ(tokenColor(m, T::dangerSubtle), 0xFF450A0Au) << where;
        EXPECT_EQ(tokenColor(m, T::dangerStrong), 0xFFFECACAu) << where;
      }
    }
    if (brand) {
      // Brand presets have their own danger and info colours. Their light dangerStrong, FFB91C1C,
      // is the value emerald-trust uses for plain danger.
      const TokenMap &l = *p.light;
      const TokenMap &d = *p.dark;
      EXPECT_EQ(tokenColor(l, T::danger), 0xFFDC2626u);
      EXPECT_EQ(tokenColor(l, T::dangerStrong), 0xFFB91C1Cu);
      EXPECT_EQ(tokenColor(d, T::danger), 0xFFF87171u);
      EXPECT_EQ(tokenColor(d, T::dangerFg), 0xFF450A0Au);
      EXPECT_EQ(tokenColor(l, T::info), 0xFF0369A1u);
      EXPECT_EQ(tokenColor(d, T::info), 0xFF38BDF8u);
    }
  }
}

TEST(TokensColorToken, NamesRoundTripForAll42) {
  EXPECT_EQ(allColorTokens().size(), 42u);
  for (ColorToken t : allColorTokens()) EXPECT_EQ(colorTokenFromName(colorTokenName(t)), t);
  // Names are matched with their exact capitals: "accent" is a token and "Accent" is not.
  EXPECT_FALSE(colorTokenFromName(QStringLiteral("Accent")).has_value());
}

}  // namespace
}  // namespace tavro
