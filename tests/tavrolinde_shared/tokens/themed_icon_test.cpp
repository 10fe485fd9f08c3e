/*
 * Checks that icons take their tint from a colour token under the theme in force, and that the
 * bundled fonts supply Bengali glyphs. The icon tests build an AppTheme first and never pass it to
 * the icon calls, so the tint has to come from shared state or from the holder on a context
 * widget. Colours are read back from rendered pixels through iconInk, while sharing of renderings
 * is judged by pixmap cache keys.
 */
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tests/support/missing_icons.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// The colour of the most opaque pixel of a rendering (the glyph's own colour, free of edge blending).
QColor iconInk(const QPixmap &pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  // Starts at alpha 0 and replaces only on a strictly greater alpha, so alphas 0, 128, 255, 255
  // yield the third pixel. An empty or wholly transparent image gives back transparent.
  QColor best(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
  return best;
}

TEST(TokensThemedIcon, TintsByTokenAndFollowsTheThemeWithoutBeingRebuilt) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  const QIcon icon = themedIcon(QStringLiteral("search"), ColorToken::accent);
  ASSERT_FALSE(icon.isNull());
  // QColor::rgb() reports full opacity whatever the colour's alpha, so opacity needs its own check
  // on the next line.
  EXPECT_EQ(iconInk(icon.pixmap(24, 24)).rgb(), QColor(0x04, 0x78, 0x57).rgb());
  EXPECT_EQ(iconInk(icon.pixmap(24, 24)).alpha(), 255);

  theme.setBrightness(Brightness::dark);
  // This is the QIcon made under the light theme; asking it again for a pixmap is enough to get
  // the dark accent.
  EXPECT_EQ(iconInk(icon.pixmap(24, 24)).rgb(), QColor(0x10, 0xB9, 0x81).rgb());
  EXPECT_EQ(iconInk(themedPixmap(QStringLiteral("x-lg"), ColorToken::danger, 16)).rgb(), QColor(0x99, 0x1B, 0x1B).rgb());
  // Disabled icons are the same colour, fainter.
  EXPECT_LT(iconInk(icon.pixmap(QSize(24, 24), QIcon::Disabled)).alpha(), 120);
}

TEST(TokensThemedIcon, TakesTheColourOfItsContextsHolder) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  QWidget page;
  ViraroziColors::attach(&page, presetBySlug(QStringLiteral("royal-blue")).light, Brightness::light);
  const QIcon icon = themedIcon(QStringLiteral("funnel"), ColorToken::accent, &page);
  // The theme's own light accent is 0x047857, so this value can only come from the map attached to
  // the page.
  EXPECT_EQ(iconInk(icon.pixmap(20, 20)).rgb(), QColor(0x1E, 0x40, 0xAF).rgb());
}

TEST(TokensThemedIcon, IconsOfOneNameColourAndSizeShareOneRenderingAndTheRestDoNot) {
  AppTheme theme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light);
  // Copies of a QPixmap keep one cacheKey while they share pixel data, so equal keys mean that
  // nothing was drawn again. The unequal cases below each change one thing from this baseline:
  // colour, size or name.
  const qint64 first = themedIcon(QStringLiteral("pencil"), ColorToken::fgMuted).pixmap(16, 16).cacheKey();
  EXPECT_EQ(themedIcon(QStringLiteral("pencil"), ColorToken::fgMuted).pixmap(16, 16).cacheKey(), first) << "a second icon reuses the rendering";
  EXPECT_EQ(themedPixmap(QStringLiteral("pencil"), ColorToken::fgMuted, 16).cacheKey(), first);
  EXPECT_NE(themedIcon(QStringLiteral("pencil"), ColorToken::danger).pixmap(16, 16).cacheKey(), first);
  EXPECT_NE(themedIcon(QStringLiteral("pencil"), ColorToken::fgMuted).pixmap(20, 20).cacheKey(), first);
  EXPECT_NE(themedIcon(QStringLiteral("trash"), ColorToken::fgMuted).pixmap(16, 16).cacheKey(), first);
  const QColor light = iconInk(themedIcon(QStringLiteral("pencil"), ColorToken::accent).pixmap(16, 16));
  theme.setBrightness(Brightness::dark);
  EXPECT_NE(iconInk(themedIcon(QStringLiteral("pencil"), ColorToken::accent).pixmap(16, 16)).rgb(), light.rgb()) << "a new theme, a new tint";
}

TEST(TokensThemedIcon, UnknownNamesGiveANullIcon) {
  EXPECT_TRUE(hasBundledIcon(QStringLiteral("search")));
  EXPECT_FALSE(hasBundledIcon(QStringLiteral("no-such-icon")));
  EXPECT_FALSE(hasBundledIcon(QString()));
  // A named local stays alive until the end of the test, so it still covers the themedIcon call
  // below.
  const test::AllowMissingIcons asked;  // the one test that asks for a missing name on purpose
  EXPECT_TRUE(themedIcon(QStringLiteral("no-such-icon"), ColorToken::fg).isNull());
}

TEST(TokensBundledFonts, NotoFacesAreRegisteredAndTheBengaliAliasResolves) {
  const QStringList families = registerBundledFonts();
  EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans")));
  EXPECT_TRUE(families.contains(QStringLiteral("Noto Sans Bengali")));
  EXPECT_EQ(registerBundledFonts(), families);  // idempotent

  QFont alias(QStringLiteral("NotoSansBengali"));
  // QFontInfo reports the family actually matched, not the one requested, which shows where the
  // spelling without spaces leads.
  EXPECT_EQ(QFontInfo(alias).family(), QStringLiteral("Noto Sans Bengali"));

  // The bundled Bengali face really holds the Bengali letters the texts use.
  const QRawFont raw = QRawFont::fromFont(alias);
  ASSERT_TRUE(raw.isValid());
  // Bengali letters, signs and digits each fit in one QChar, so every code point is looked up
  // separately; joined forms are not covered.
  for (QChar c : QStringLiteral("আরও দেখুন১২৩")) {
    if (!c.isSpace()) {
      EXPECT_TRUE(raw.supportsCharacter(c)) << int(c.unicode());
    }
  }
}

}  // namespace
}  // namespace tavro
