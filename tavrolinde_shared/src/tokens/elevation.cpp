/*
 * Builds the shadow lists for each level and draws them as blurred, tinted pixmaps.
 * paintBoxShadows asks shadowImage for one image per shadow; that draws the rounded shape into a
 * grey mask, blurs it, colours it and keeps the result in a cache shared by all callers.
 * shadowExtent uses the same sigma as the blur, so the margin a widget reserves follows the size
 * of what is painted.
 */
#include "tavrolinde_shared/src/tokens/elevation.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace tavro {

namespace elevation_detail {

BoxShadow black(Brightness brightness, int alphaLight, int alphaDark, qreal dx, qreal dy, qreal blur,
                qreal spread = 0) {
  return BoxShadow{QColor(0, 0, 0, brightness == Brightness::dark ? alphaDark : alphaLight), QPointF(dx, dy), blur,
                   spread};
}

// The blur radius of a box shadow read as a Gaussian's standard deviation, as the shadow model defines it.
qreal sigmaOf(qreal blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }

// Three box blurs of a one-channel image approximate a Gaussian of `sigma`.
void boxBlurPass(QImage &image, int radius, bool horizontal) {
  // A radius of 0 would average each pixel with itself, so the pass is skipped.
  if (radius < 1) return;
  const int w = image.width();
  const int h = image.height();
  const int lines = horizontal ? h : w;
  const int length = horizontal ? w : h;
  // The line is copied first because the results overwrite the image while the sliding sum still
  // needs the old values.
  std::vector<int> line(static_cast<std::size_t>(length));
  const int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> uchar & {
      return horizontal ? image.scanLine(l)[i] : image.scanLine(i)[l];
    };
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = at(i);
    int sum = 0;
    // Pixels beyond the ends count as zero, yet the divisor stays the full window, so the shadow
    // fades towards the edge of the image.
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
    for (int i = 0; i < length; ++i) {
      at(i) = static_cast<uchar>(sum / window);
      const int out = i - radius;
      const int in = i + radius + 1;
      if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
      if (in < length) sum += line[static_cast<std::size_t>(in)];
    }
  }
}

void gaussianBlur(QImage &mask, qreal sigma) {
  if (sigma <= 0) return;
  // Box widths for three passes (the usual construction from the ideal averaging filter width).
  const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
  // Widths are kept odd so that a box has a centre pixel and the blur does not shift the image.
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const qreal m = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
  // Splits the three passes between the two widths to come nearest to sigma. A blur radius of 12
  // at ratio 1 gives sigma 7.43 and an ideal width of 14.89, so lower is 13, upper 15 and m about
  // 0.18: all three passes use width 15, radius 7.
  const int passesWithLower = static_cast<int>(std::round(m));
  for (int pass = 0; pass < 3; ++pass) {
    const int width = pass < passesWithLower ? lower : upper;
    boxBlurPass(mask, (width - 1) / 2, true);
    boxBlurPass(mask, (width - 1) / 2, false);
  }
}

QPixmap shadowImage(QSizeF size, qreal radius, const BoxShadow &shadow, qreal dpr, QPointF *origin) {
  const qreal sigma = sigmaOf(shadow.blurRadius);
  // Three sigmas leave room for the fade. For blur radius 12 this is 23 + 1 = 24, so with no
  // spread the origin is (-24, -24) from the rectangle's corner. The origin is set before the
  // cache lookup because a hit needs it too.
  const qreal pad = std::ceil(3 * sigma) + 1;
  const QRectF shape = QRectF(QPointF(0, 0), size).adjusted(-shadow.spreadRadius, -shadow.spreadRadius,
                                                             shadow.spreadRadius, shadow.spreadRadius);
  const QRectF canvas = shape.adjusted(-pad, -pad, pad, pad);
  *origin = canvas.topLeft();

  // The offset is left out of the key: it only moves the finished image, so shadows differing in
  // nothing else share one entry. Any new input that changes the pixels must be added here.
  const QString key = QStringLiteral("%1x%2r%3s%4b%5c%6d%7")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(radius)
                          .arg(shadow.spreadRadius)
                          .arg(shadow.blurRadius)
                          .arg(shadow.color.rgba(), 8, 16, QLatin1Char('0'))
                          .arg(dpr);
  // Entries are inserted at the default cost of 1, so the limit is 96 images.
  static QCache<QString, QPixmap> cache(96);
  if (const QPixmap *hit = cache.object(key)) return *hit;

  const QSize pixels(std::max(1, int(std::ceil(canvas.width() * dpr))), std::max(1, int(std::ceil(canvas.height() * dpr))));
  QImage mask(pixels, QImage::Format_Grayscale8);
  mask.fill(0);
  {
    // The inner block ends the painter before the blur writes to the mask's pixels directly.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    p.translate(-canvas.topLeft());
    QPainterPath path;
    // A negative spread, as in edgeRight, shrinks the corner radius along with the shape, but not
    // below zero.
    const qreal r = std::max<qreal>(0, radius + shadow.spreadRadius);
    path.addRoundedRect(shape, r, r);
    p.fillPath(path, Qt::white);
  }
  // The mask is in device pixels, so sigma is scaled by the same ratio.
  gaussianBlur(mask, sigma * dpr);

  QImage colored(pixels, QImage::Format_ARGB32_Premultiplied);
  const int alpha = shadow.color.alpha();
  const int red = shadow.color.red();
  const int green = shadow.color.green();
  const int blue = shadow.color.blue();
  for (int y = 0; y < pixels.height(); ++y) {
    const uchar *in = mask.constScanLine(y);
    auto *out = reinterpret_cast<QRgb *>(colored.scanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      // The format is premultiplied, so each channel is scaled by the final alpha. Mask 128 with
      // shadow alpha 31 gives 15.
      const int a = in[x] * alpha / 255;
      out[x] = qRgba(red * a / 255, green * a / 255, blue * a / 255, a);
    }
  }
  auto *pixmap = new QPixmap(QPixmap::fromImage(std::move(colored)));
  pixmap->setDevicePixelRatio(dpr);
  // The copy is taken before insert, which hands the pixmap to the cache; the cache may delete it
  // at once or later.
  const QPixmap result = *pixmap;
  cache.insert(key, pixmap);
  return result;
}

}  // namespace elevation_detail

namespace Elevation {

using elevation_detail::black;

ShadowList low(Brightness b) { return {black(b, 31, 77, 0, 3, 12)}; }
ShadowList medium(Brightness b) { return {black(b, 36, 89, 0, 6, 18)}; }
ShadowList high(Brightness b) { return {black(b, 46, 102, 0, 10, 22)}; }
ShadowList overlay(Brightness b) { return {black(b, 56, 128, 0, 18, 34), black(b, 31, 64, 0, 2, 6)}; }
ShadowList edgeRight(Brightness b) { return {black(b, 20, 64, 4, 0, 24, -8)}; }

ShadowList glow(const QColor &color) {
  QColor halo = color;
  halo.setAlphaF(color.alphaF() * 0.28f);
  return {BoxShadow{halo, QPointF(0, 8), 32, 0}};
}

}  // namespace Elevation

// Extents start at zero and grow to the largest reach per side, so an empty list needs no margin.
// Elevation::low reaches 23, and its offset of 3 downwards makes that 20 above, 26 below and 23 at
// the sides.
QMarginsF shadowExtent(const ShadowList &shadows) {
  QMarginsF extent;
  for (const BoxShadow &s : shadows) {
    const qreal reach = std::ceil(3 * elevation_detail::sigmaOf(s.blurRadius)) + s.spreadRadius;
    extent.setLeft(std::max(extent.left(), reach - s.offset.x()));
    extent.setRight(std::max(extent.right(), reach + s.offset.x()));
    extent.setTop(std::max(extent.top(), reach - s.offset.y()));
    extent.setBottom(std::max(extent.bottom(), reach + s.offset.y()));
  }
  return extent;
}

void paintBoxShadows(QPainter &painter, const QRectF &rect, qreal cornerRadius, const ShadowList &shadows) {
  if (rect.isEmpty()) return;
  const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  for (const BoxShadow &shadow : shadows) {
    if (shadow.color.alpha() == 0) continue;
    QPointF origin;
    const QPixmap image = elevation_detail::shadowImage(rect.size(), cornerRadius, shadow, dpr, &origin);
    // The image also covers the area under the rectangle, so a caller with a translucent fill has
    // to clip it out, as GlassSurface does.
    painter.drawPixmap(rect.topLeft() + origin + shadow.offset, image);
  }
}

}  // namespace tavro
