/*
 * Paints a mesh background painter into off-screen images and reads single pixels back, so blob
 * strength, blob reach and dot positions are checked without a window. Two helpers serve most of
 * the tests: one builds a painter from an intensity and a first colour, the other renders it on a
 * clear image. Painter equality and the view's repaint answer are checked last.
 */
#include "tavrolinde_shared/src/widgets/mesh_background_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavro {
namespace {

MeshBackgroundPainter meshPainter(qreal intensity, QColor first = Qt::red) {
  return MeshBackgroundPainter(first, Qt::green, Qt::blue, Qt::black, intensity);
}

QImage meshPaint(const MeshBackgroundPainter &painter, QSize size) {
  QImage image(size, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so without this fill the alpha read back would not come
  // from the painter alone.
  image.fill(Qt::transparent);
  QPainter p(&image);
  painter.paint(p, QSizeF(size));
  return image;
}

TEST(MeshBackground, ZeroIntensityPaintsNothing) {
  const QImage image = meshPaint(meshPainter(0), QSize(200, 150));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST(MeshBackground, BlobsPeakAtTheirCentresWithTheTableOpacityTimesIntensity) {
  // Only the first blob is red. Its centre (22%, 18%) lies outside the other two blobs' reach.
  MeshBackgroundPainter painter(Qt::red, Qt::black, Qt::black, Qt::black, 1);
  const QImage full = meshPaint(painter, QSize(1000, 1000));
  const QColor centre = full.pixelColor(220, 180);
  // 0.1 * 255 is 25.5, so the tolerance of 2 accepts an alpha from 24 to 27.
  EXPECT_NEAR(centre.alpha(), 0.1 * 255, 2);
  // The image is not premultiplied, so a faint red still reads as 255 and its weakness shows in
  // the alpha alone.
  EXPECT_EQ(centre.red(), 255);
  EXPECT_EQ(full.pixelColor(220 + 560, 180).red(), 0);  // beyond 55% of the width: no red at all
  EXPECT_LT(full.pixelColor(220 + 275, 180).alpha(), centre.alpha());
  // The second blob peaks at (90%, 14%) with 0.055.
  MeshBackgroundPainter second(Qt::black, Qt::green, Qt::black, Qt::black, 1);
  EXPECT_NEAR(meshPaint(second, QSize(1000, 1000)).pixelColor(900, 140).alpha(), 0.055 * 255, 2);

  MeshBackgroundPainter half(Qt::red, Qt::black, Qt::black, Qt::black, 0.5);
  EXPECT_NEAR(meshPaint(half, QSize(1000, 1000)).pixelColor(220, 180).alpha(), 0.05 * 255, 2);
}

TEST(MeshBackground, DotsStartAt17AndRepeatEvery34InsideTheRectangle) {
  // The next centre would be 17 + 34 = 51, outside a 40 pixel square, so one dot remains.
  EXPECT_EQ(MeshBackgroundPainter::dotCentres(QSizeF(40, 40)), QList<QPointF>({QPointF(17, 17)}));
  const auto grid = MeshBackgroundPainter::dotCentres(QSizeF(100, 60));
  EXPECT_EQ(grid, QList<QPointF>({QPointF(17, 17), QPointF(51, 17), QPointF(85, 17), QPointF(17, 51), QPointF(51, 51),
                                  QPointF(85, 51)}));
  // A width of 16 ends before the first centre at 17, however tall the area is.
  EXPECT_TRUE(MeshBackgroundPainter::dotCentres(QSizeF(16, 100)).isEmpty());

  // The dots are where white dots and black dots paint differently.
  const QImage white = meshPaint(MeshBackgroundPainter(Qt::black, Qt::black, Qt::black, Qt::white, 1), QSize(40, 40));
  const QImage black = meshPaint(MeshBackgroundPainter(Qt::black, Qt::black, Qt::black, Qt::black, 1), QSize(40, 40));
  EXPECT_NE(white.pixel(17, 17), black.pixel(17, 17));
  for (QPoint away : {QPoint(30, 30), QPoint(17, 30), QPoint(5, 5), QPoint(39, 17)}) {
    EXPECT_EQ(white.pixel(away), black.pixel(away)) << away.x() << "," << away.y();
  }
}

TEST(MeshBackground, AnEqualPainterCausesNoRepaint) {
  EXPECT_FALSE(meshPainter(0.7).shouldRepaint(meshPainter(0.7)));
  EXPECT_TRUE(meshPainter(0.7).shouldRepaint(meshPainter(1)));
  EXPECT_TRUE(meshPainter(1, Qt::yellow).shouldRepaint(meshPainter(1)));

  MeshBackgroundView view(meshPainter(1));
  // The view answers whether the new painter differs from the one it holds.
  EXPECT_FALSE(view.setPainter(meshPainter(1)));
  EXPECT_TRUE(view.setPainter(meshPainter(1, Qt::yellow)));
  EXPECT_EQ(view.painter(), meshPainter(1, Qt::yellow));
}

}  // namespace
}  // namespace tavro
