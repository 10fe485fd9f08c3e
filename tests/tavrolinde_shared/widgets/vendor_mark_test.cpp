/*
 * Follows a vendor mark from its path string through parsing and placement to painted pixels, then
 * checks the colour of the button spinner's ring. The path tests compare shared path objects and a
 * running count of parses. The widget tests place a control on a TokenPage, switch its brightness,
 * and read either the control's state or a grabbed image.
 */
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/svg_path_data.h"
#include "tavrolinde_shared/src/widgets/vendor_mark.h"

#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(VendorMarkTest, PathIsParsedOnceAndSharedByIdentity) {
  const QString data = QStringLiteral("M0 0H24V24H0Z M6 6H18V18H6Z");
  // The count is compared as a difference, so paths parsed by earlier tests in the same process do
  // not matter.
  const int before = vendorMarkPathParseCount();
  const auto first = vendorMarkPath(data);
  const auto second = vendorMarkPath(data);
  // Compares addresses, not shapes: the second call must hand back the very object the first one
  // made.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(vendorMarkPathParseCount(), before + 1);
  EXPECT_EQ(first->fillRule(), Qt::OddEvenFill);
  // Even-odd: the inner square is a hole.
  EXPECT_TRUE(first->contains(QPointF(3, 3)));
  // (12, 12) lies inside both squares, an even number, so it is outside the fill; (3, 3) lies
  // inside the outer one alone.
  EXPECT_FALSE(first->contains(QPointF(12, 12)));
}

TEST(VendorMarkTest, BothMarksParseIntoTheTwentyFourUnitSquare) {
  for (VendorMark mark : {VendorMark::openAi, VendorMark::claude}) {
    QPainterPath parsed;
    ASSERT_TRUE(parseSvgPathData(vendorMarkPathData(mark), parsed));
    const QRectF box = vendorMarkPath(vendorMarkPathData(mark))->boundingRect();
    EXPECT_GE(box.left(), 0);
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.right(), 24);
    EXPECT_LE(box.bottom(), 24);
    // Fitting inside 24 units is not enough: a mark shrunk to 18 or less would pass the four
    // checks above.
    EXPECT_GT(box.width(), 18);
    // Lettered badges: the centre holds a cut-out or ink, but the badge is not a plain filled shape.
    const auto path = vendorMarkPath(vendorMarkPathData(mark));
    int holes = 0;
    // Samples 17 points on the middle line, x = 4 to 20 at y = 12, and counts those without ink; a
    // solid badge gives 0.
    for (qreal x = 4; x <= 20; x += 1) holes += path->contains(QPointF(x, 12)) ? 0 : 1;
    EXPECT_GT(holes, 0) << static_cast<int>(mark);
  }
}

TEST(VendorMarkTest, MarkInAWideAreaIsFullHeightAndCentredHorizontally) {
  // The height limits the scale: 22 / 24 makes the square 22 wide, which leaves (40 - 22) / 2 = 9
  // on the left.
  const QTransform t = VendorMarkIcon::markTransform(40, 22);
  const QRectF square = t.mapRect(QRectF(0, 0, 24, 24));
  EXPECT_DOUBLE_EQ(square.height(), 22);
  EXPECT_DOUBLE_EQ(square.width(), 22);
  EXPECT_DOUBLE_EQ(square.left(), 9);
  EXPECT_DOUBLE_EQ(square.top(), 0);

  // Painted for real: the ink stays inside the centred square.
  QImage image(40, 22, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  const QPainterPath full = *vendorMarkPath(QStringLiteral("M0 0H24V24H0Z"));
  VendorMarkIcon::paintMark(painter, full, Qt::black, 40, 22);
  painter.end();
  const QRect ink = controls_test::pixelsOfColor(image, Qt::black);
  // The test path fills the whole 24-unit square, so the ink must cover columns 9 to 30 and all 22
  // rows.
  EXPECT_EQ(ink, QRect(9, 0, 22, 22));
}

TEST(VendorMarkTest, RepaintsOnlyWhenTheColourChanges) {
  TokenPage tokens;
  auto *icon = new VendorMarkIcon(VendorMark::claude, ColorToken::fg, 22, tokens.page());
  EXPECT_EQ(icon->size(), QSize(22, 22));
  EXPECT_TRUE(icon->needsRepaint());
  // Grabbing paints the icon and so clears the flag; without it, the later checks could not tell a
  // colour change from the first paint still due.
  controls_test::grabImage(icon);
  EXPECT_FALSE(icon->needsRepaint());
  // Another preset with the same fg colour in light brightness would not need a repaint; switching to
  // dark does (fg changes).
  tokens.setBrightness(Brightness::dark);
  EXPECT_TRUE(icon->needsRepaint());
  const QImage dark = controls_test::grabImage(icon);
  EXPECT_FALSE(icon->needsRepaint());
  EXPECT_FALSE(controls_test::pixelsOfColor(dark, tokens.color(ColorToken::fg), 10).isEmpty());
  icon->setColor(ColorToken::accent);
  EXPECT_TRUE(icon->needsRepaint());
}

TEST(ButtonSpinnerTest, WithoutAColourFollowsTheOnPrimaryColourInBothBrightnesses) {
  TokenPage tokens;
  auto *spinner = new ButtonSpinner(18, std::nullopt, tokens.page());
  EXPECT_EQ(spinner->size(), QSize(18, 18));
  EXPECT_EQ(spinner->ringColor(), tokens.color(ColorToken::accentFg));
  tokens.setBrightness(Brightness::dark);
  // The same spinner object must answer with the new colour, so the colour cannot be fixed at
  // construction.
  EXPECT_EQ(spinner->ringColor(), QColor::fromRgba(0xFF022C22));
  auto *tinted = new ButtonSpinner(16, ColorToken::accent, tokens.page());
  EXPECT_EQ(tinted->ringColor(), QColor::fromRgba(0xFF10B981));
  const QImage ring = controls_test::grabImage(tinted);
  EXPECT_FALSE(controls_test::pixelsOfColor(ring, QColor::fromRgba(0xFF10B981), 30).isEmpty());
}

}  // namespace
}  // namespace tavro
