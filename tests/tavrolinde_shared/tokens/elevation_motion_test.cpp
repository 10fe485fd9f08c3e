/*
 * Checks shadows, motion durations and the glass panel against fixed numbers. Shadow lists are
 * compared value by value and also painted into an image, where grey levels show the direction and
 * reach of the shadow. The glass tests keep one surface alive and change the accessibility flags
 * or the theme around it, then read its fill again. Those flags sit in a shared instance, so tests
 * that change them hold a guard that clears them at the end.
 */
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/glass_surface.h"
#include "tavrolinde_shared/src/tokens/motion.h"

#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// Leaves the accessibility flags off for the next test whatever happens in this one.
class ElevationFlagsReset {
 public:
  // The arguments are reduced motion, then high contrast. As a destructor it also runs when an
  // ASSERT leaves the test early.
  ~ElevationFlagsReset() { AccessibilityFlags::instance().set(false, false); }
};

TEST(TokensElevation, LevelsInBothBrightnesses) {
  struct Row {
    // A pointer to the level's function, so one loop can call each level with both brightnesses.
    ShadowList (*level)(Brightness);
    int alphaLight, alphaDark;
    QPointF offset;
    qreal blur, spread;
  };
  const Row rows[] = {{&Elevation::low, 31, 77, {0, 3}, 12, 0},
                      {&Elevation::medium, 36, 89, {0, 6}, 18, 0},
                      {&Elevation::high, 46, 102, {0, 10}, 22, 0},
                      {&Elevation::edgeRight, 20, 64, {4, 0}, 24, -8}};
  for (const Row &r : rows) {
    for (Brightness b : {Brightness::light, Brightness::dark}) {
      const ShadowList list = r.level(b);
      ASSERT_EQ(list.size(), 1);
      // Brightness changes the alpha alone; offset, blur and spread must be the same in light and
      // dark.
      EXPECT_EQ(list[0].color, QColor(0, 0, 0, b == Brightness::dark ? r.alphaDark : r.alphaLight));
      EXPECT_EQ(list[0].offset, r.offset);
      EXPECT_EQ(list[0].blurRadius, r.blur);
      EXPECT_EQ(list[0].spreadRadius, r.spread);
    }
  }
  const ShadowList overlay = Elevation::overlay(Brightness::dark);
  ASSERT_EQ(overlay.size(), 2);
  EXPECT_EQ(overlay[0], (BoxShadow{QColor(0, 0, 0, 128), QPointF(0, 18), 34, 0}));
  EXPECT_EQ(overlay[1], (BoxShadow{QColor(0, 0, 0, 64), QPointF(0, 2), 6, 0}));
  EXPECT_EQ(Elevation::overlay(Brightness::light)[0].color.alpha(), 56);
  EXPECT_EQ(Elevation::overlay(Brightness::light)[1].color.alpha(), 31);

  const ShadowList glow = Elevation::glow(QColor(0x04, 0x78, 0x57));
  ASSERT_EQ(glow.size(), 1);
  // rgb() leaves the alpha out, so this compares the colour part and the next line checks the
  // opacity. An alpha of 71 out of 255 is 0.278, inside the tolerance.
  EXPECT_EQ(glow[0].color.rgb(), QColor(0x04, 0x78, 0x57).rgb());
  EXPECT_NEAR(glow[0].color.alphaF(), 0.28, 0.005);
  EXPECT_EQ(glow[0].offset, QPointF(0, 8));
  EXPECT_EQ(glow[0].blurRadius, 32);
}

TEST(TokensElevation, ShadowIsDrawnBelowTheCardAndFadesAway) {
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  const QRectF card(50, 50, 100, 60);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter p(&image);
    paintBoxShadows(p, card, 12, Elevation::high(Brightness::dark));
  }
  // The card covers y from 50 to 110, so 112 lies 2 pixels below it and 47 lies 3 pixels above it.
  // With an offset of 10 downwards, the lower pixel has to be darker.
  const int below = qGray(image.pixel(100, 112));  // just under the card's bottom edge
  const int above = qGray(image.pixel(100, 47));   // the offset pushes the shadow down
  const int far = qGray(image.pixel(100, 195));
  EXPECT_LT(below, 225);
  EXPECT_LT(below, above);
  // 195 is 85 pixels below the card, far past the offset of 10 plus the blur of 22, so the white
  // must be untouched.
  EXPECT_EQ(far, 255);
  const QMarginsF reach = shadowExtent(Elevation::high(Brightness::dark));
  EXPECT_GT(reach.bottom(), reach.top());
  EXPECT_GE(reach.bottom(), 10 + 22);
}

TEST(TokensMotion, ReducedMotionTurnsDurationsToZero) {
  ElevationFlagsReset reset;
  EXPECT_FALSE(Motion::reduced());
  EXPECT_EQ(Motion::resolve(200ms), 200ms);
  EXPECT_EQ(Motion::resolveMs(200), 200);
  AccessibilityFlags::instance().setReducedMotion(true);
  EXPECT_TRUE(Motion::reduced());
  EXPECT_EQ(Motion::resolve(200ms), 0ms);
  EXPECT_EQ(Motion::resolveMs(200), 0);
}

class GlassSurfaceTest : public ::testing::Test {
 protected:
  // Declared before the theme and so destroyed after it: the flags are cleared once the theme is
  // gone.
  ElevationFlagsReset reset_;
  AppTheme theme_{presetBySlug(QStringLiteral("emerald-trust")), Brightness::light};
};

TEST_F(GlassSurfaceTest, FrostedUnlessHighContrastOrReducedMotion) {
  GlassSurface glass;
  glass.setChild(new QLabel(QStringLiteral("content")));
  glass.setShadows(Elevation::overlay(Brightness::light));
  struct Case {
    bool reduced, contrast, frosted;
  };
  // All four combinations: either flag alone is enough to make the panel opaque.
  for (const Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false},
                       Case{true, true, false}}) {
    AccessibilityFlags::instance().set(c.reduced, c.contrast);
    EXPECT_EQ(glass.isFrosted(), c.frosted);
    EXPECT_EQ(glass.fillColor().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(glass.fillColor().alphaF(), c.frosted ? 0.58 : 1.0, 0.01);
  }
  AccessibilityFlags::instance().set(false, false);
  // The surface is not told about this change; its fill has to follow the live theme.
  theme_.setBrightness(Brightness::dark);
  EXPECT_NEAR(glass.fillColor().alphaF(), 0.42, 0.01);
  EXPECT_EQ(glass.fillColor().rgb(), QColor(0x18, 0x18, 0x1B).rgb());
}

TEST_F(GlassSurfaceTest, PanelIs560WideWithRoomForItsShadowsAndShowsTheBackgroundThrough) {
  QWidget backdrop;
  backdrop.resize(800, 400);
  backdrop.setAutoFillBackground(true);
  QPalette red;
  red.setColor(QPalette::Window, Qt::red);
  backdrop.setPalette(red);
  auto *glass = new GlassSurface(&backdrop);
  glass->setShadows(Elevation::overlay(Brightness::light));
  glass->setBorder(ColorToken::border);
  auto *content = new QLabel(QStringLiteral("x"));
  content->setFixedHeight(200);
  glass->setChild(content);
  glass->move(20, 20);
  // The size hint includes room for the shadows, so the widget is wider than its 560-pixel panel.
  glass->resize(glass->sizeHint());
  backdrop.show();
  EXPECT_EQ(glass->panelRect().width(), 560);
  EXPECT_GT(glass->width(), 560);

  QImage image(backdrop.size(), QImage::Format_ARGB32);
  backdrop.render(&image);
  // panelRect is in the surface's own coordinates, so its position in the backdrop is added. Going
  // 60 down stays within the 200-pixel content but clear of its line of text.
  const QPoint inside = glass->geometry().topLeft() + glass->panelRect().center().toPoint() + QPoint(0, 60);
  const QColor frosted = image.pixelColor(inside);
  // White at 0.58 over red: red stays full, green and blue are lifted about halfway.
  EXPECT_GT(frosted.red(), 245);
  // Green and blue are 0 in the red backdrop, so white at 0.58 gives 0.58 * 255 = 148.
  EXPECT_NEAR(frosted.green(), 148, 12);

  // The same pixel is rendered again with nothing moved, so a change in colour comes from the
  // flag.
  AccessibilityFlags::instance().setHighContrast(true);
  backdrop.render(&image);
  EXPECT_EQ(image.pixelColor(inside).rgb(), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace tavro
