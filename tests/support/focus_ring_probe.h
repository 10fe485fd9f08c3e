// Whether a control shows its focus ring: the control is drawn before and after it takes the focus (or, for
// a card the arrow keys point at, before and after it is pointed at); the ring is what the second picture
// adds in the ring's colour, and it must run along the control's edge.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace tavro::test {

// Whether `c` is `ring`, within a little tolerance for antialiased curves.
inline bool isRingColor(const QColor &c, const QColor &ring) {
  return std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) <= 24;
}

inline int ringPixels(const QImage &image, const QColor &ring) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += isRingColor(image.pixelColor(x, y), ring) ? 1 : 0;
  }
  return count;
}

struct RingShots {
  int without = 0;        // ring-coloured pixels before
  int with = 0;           // and after
  int outline = 0;        // width + height: a whole two-pixel ring has about four times as many
  bool atTopEdge = false;  // the middle of the top edge shows the ring afterwards
};

// Draws `widget`, runs `focus` (which gives it the focus, or points at it), and draws it again.
inline RingShots shootRing(QWidget *widget, const QColor &ring, const std::function<void()> &focus) {
  RingShots shots;
  shots.outline = widget->width() + widget->height();
  shots.without = ringPixels(widget->grab().toImage(), ring);
  focus();
  const QImage after = widget->grab().toImage();
  shots.with = ringPixels(after, ring);
  for (int y = 0; y < 3 && y < after.height(); ++y) {
    shots.atTopEdge = shots.atTopEdge || isRingColor(after.pixelColor(after.width() / 2, y), ring);
  }
  return shots;
}

// A ring runs around the control: at least a quarter of a whole ring's pixels more than before, and on its
// edge.
inline bool ringAppeared(const RingShots &shots) { return shots.with - shots.without >= shots.outline && shots.atTopEdge; }

}  // namespace tavro::test
