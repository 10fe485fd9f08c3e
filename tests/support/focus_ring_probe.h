// Whether a control shows its focus ring: the control is drawn before and after it takes the focus (or, for
// a card the arrow keys point at, before and after it is pointed at), and the pixels of the ring's colour are
// counted in a thin band along its edges, where a ring lies and the control's own icons and text do not.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace tavro::test {

// How many pixels within `band` pixels of the image's edges are `ring`, within a little tolerance for the
// antialiased corners.
inline int ringPixelsAtEdge(const QImage &image, const QColor &ring, int band = 3) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool edge = x < band || y < band || x >= image.width() - band || y >= image.height() - band;
      if (!edge) continue;
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) <= 24) {
        ++count;
      }
    }
  }
  return count;
}

struct RingShots {
  int without = 0;  // ring-coloured edge pixels before
  int with = 0;     // and after
  int outline = 0;  // width + height: a whole two-pixel ring has about four times as many
};

// Draws `widget`, runs `focus` (which gives it the focus, or points at it), and draws it again.
inline RingShots shootRing(QWidget *widget, const QColor &ring, const std::function<void()> &focus) {
  RingShots shots;
  shots.outline = widget->width() + widget->height();
  shots.without = ringPixelsAtEdge(widget->grab().toImage(), ring);
  focus();
  shots.with = ringPixelsAtEdge(widget->grab().toImage(), ring);
  return shots;
}

// A ring runs around the control: at least a quarter of a whole ring's pixels, where none were before.
inline bool ringAppeared(const RingShots &shots) {
  return shots.with >= shots.outline && shots.without < shots.outline / 4;
}

}  // namespace tavro::test
