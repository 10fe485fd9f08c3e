// What a dark page's render shows, read from its pixels: light blocks (the toolkit's default ground showing
// through a page that forgot the theme's), and texts that do not stand out from what is behind them.
//
// A text's colours are read from the render of its label or button: its ground is the colour most of its
// pixels have, its ink the pixel that differs most from that ground. The ratio of the two is the one the web's
// accessibility rules define (relative luminance, (L1 + 0.05) / (L2 + 0.05)); 4.5 is their floor for text.
#pragma once

#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QSet>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tavro::test {

inline double renderLuminance(QRgb rgb) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double renderContrast(QRgb a, QRgb b) {
  const double la = renderLuminance(a);
  const double lb = renderLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Squares of 32 pixels in which nearly every pixel is light: text, even white text, never fills one.
inline QStringList lightBlocksIn(const QImage &shot) {
  constexpr int kSide = 32;
  QStringList found;
  for (int top = 0; top + kSide <= shot.height(); top += kSide) {
    for (int left = 0; left + kSide <= shot.width(); left += kSide) {
      int light = 0;
      for (int y = top; y < top + kSide; ++y) {
        for (int x = left; x < left + kSide; ++x) light += QColor(shot.pixel(x, y)).lightnessF() > 0.7 ? 1 : 0;
      }
      if (light >= kSide * kSide * 95 / 100) found.append(QStringLiteral("(%1, %2)").arg(left).arg(top));
    }
  }
  return found;
}

// A pixel an outline drawn from the toolkit's light defaults leaves on a dark page: light and grey (a focus ring
// or an accent line has a hue and is meant to be seen).
inline bool lightGreyPixel(QRgb rgb) {
  const int high = std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
  const int low = std::min({qRed(rgb), qGreen(rgb), qBlue(rgb)});
  return high - low < 40 && QColor(rgb).lightnessF() >= 0.6;
}

inline bool darkPixel(QRgb rgb) { return QColor(rgb).lightnessF() <= 0.35; }

// Thin light lines on a dark ground: runs of at least `minLength` light grey pixels, one or two pixels thick,
// with dark pixels three pixels to either side across the run (a frame or rule in the toolkit's light colour
// around a list or a bar). Text never makes one: its strokes are short and broken between letters.
inline QStringList thinLightLinesIn(const QImage &shot, int minLength = 48) {
  QStringList found;
  const auto scan = [&](bool horizontal) {
    const int lines = horizontal ? shot.height() : shot.width();
    const int along = horizontal ? shot.width() : shot.height();
    const auto at = [&](int line, int step) { return horizontal ? shot.pixel(step, line) : shot.pixel(line, step); };
    for (int line = 3; line + 3 < lines; ++line) {
      int start = -1;
      for (int step = 0; step <= along; ++step) {
        const bool on = step < along && lightGreyPixel(at(line, step)) &&
                        (darkPixel(at(line - 3, step)) || darkPixel(at(line - 2, step))) &&
                        (darkPixel(at(line + 3, step)) || darkPixel(at(line + 2, step)));
        if (on && start < 0) start = step;
        if (!on && start >= 0) {
          if (step - start >= minLength) {
            found.append(horizontal ? QStringLiteral("row %1, x %2–%3").arg(line).arg(start).arg(step - 1)
                                    : QStringLiteral("column %1, y %2–%3").arg(line).arg(start).arg(step - 1));
          }
          start = -1;
        }
      }
    }
  };
  scan(true);
  scan(false);
  return found;
}

// Drop-downs below `root` whose arrow is not drawn whole inside their field: the arrow is the patch of ink (pixels
// standing out at 3:1 from the field's ground) found near the middle of the field's right-hand 40 pixels, and it
// is cut, or drawn in a box of its own over the field, when that patch reaches the field's frame or edge. `shot`
// is the window's grab at the device pixel ratio 1.
inline QStringList clippedComboArrowsIn(QWidget *window, QWidget *root, const QImage &shot) {
  QStringList found;
  for (QComboBox *combo : root->findChildren<QComboBox *>()) {
    if (!combo->isVisibleTo(window)) continue;
    const QRect box = QRect(combo->mapTo(window, QPoint(0, 0)), combo->size()) & shot.rect();
    if (box.width() < 48 || box.height() < 16 || box.size() != combo->size()) continue;
    const QString name = combo->objectName().isEmpty() ? QStringLiteral("QComboBox") : combo->objectName();
    // The field's ground: the colour most pixels of its middle row have.
    QHash<QRgb, int> counts;
    const int middle = box.center().y();
    for (int x = box.left() + 4; x < box.right() - 4; ++x) ++counts[shot.pixel(x, middle) | 0xff000000u];
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      if (it.value() > most) {
        most = it.value();
        ground = it.key();
      }
    }
    const auto ink = [&](int x, int y) { return renderContrast(shot.pixel(x, y), ground) >= 3.0; };
    const auto isGround = [&](int x, int y) { return renderContrast(shot.pixel(x, y), ground) < 1.2; };
    // Inside the frame: the first ground pixels in from the right edge on the middle row, and in from the top and
    // the bottom a little left of it.
    int innerRight = box.right();
    while (innerRight > box.right() - 12 && !isGround(innerRight, middle)) --innerRight;
    const int column = innerRight - 2;
    int innerTop = box.top();
    while (innerTop < middle && !isGround(column, innerTop)) ++innerTop;
    int innerBottom = box.bottom();
    while (innerBottom > middle && !isGround(column, innerBottom)) --innerBottom;
    // The arrow's patch, grown from the ink nearest the middle.
    QList<QPoint> todo;
    for (int dy = 0; dy <= 6 && todo.isEmpty(); ++dy) {
      for (const int y : {middle - dy, middle + dy}) {
        for (int x = innerRight; x >= std::max(box.left(), innerRight - 40); --x) {
          if (ink(x, y)) {
            todo.append(QPoint(x, y));
            break;
          }
        }
        if (!todo.isEmpty()) break;
      }
    }
    if (todo.isEmpty()) {
      found.append(QStringLiteral("%1: no arrow drawn").arg(name));
      continue;
    }
    QSet<qint64> seen;
    QRect patch;
    while (!todo.isEmpty()) {
      const QPoint p = todo.takeLast();
      if (!box.contains(p) || seen.contains(qint64(p.y()) * 100000 + p.x()) || !ink(p.x(), p.y())) continue;
      seen.insert(qint64(p.y()) * 100000 + p.x());
      patch |= QRect(p, QSize(1, 1));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) todo.append(p + QPoint(dx, dy));
      }
    }
    if (patch.right() > innerRight || patch.top() < innerTop || patch.bottom() > innerBottom) {
      found.append(QStringLiteral("%1 (%2x%3): the arrow's ink at x %4–%5, y %6–%7 reaches the frame (inside: x to %8, y %9–%10)")
                       .arg(name)
                       .arg(box.width())
                       .arg(box.height())
                       .arg(patch.left() - box.left())
                       .arg(patch.right() - box.left())
                       .arg(patch.top() - box.top())
                       .arg(patch.bottom() - box.top())
                       .arg(innerRight - box.left())
                       .arg(innerTop - box.top())
                       .arg(innerBottom - box.top()));
    }
  }
  return found;
}

// The text a label, button or pill (a status chip) draws, or empty when it draws none (an icon-only tool
// button, a picture).
inline QString drawnTextOf(const QWidget *widget) {
  if (const auto *label = qobject_cast<const QLabel *>(widget)) return label->text().trimmed();
  if (const auto *pill = qobject_cast<const TokenPill *>(widget)) return pill->text().trimmed();
  if (const auto *tool = qobject_cast<const QToolButton *>(widget)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
  }
  if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) return button->text().trimmed();
  return {};
}

// What the open pop-ups (a menu, a drop-down's list) cover of `window`, in its coordinates: a render painted with
// them shows the pop-up's pixels there, not those of the widgets under it.
inline QRegion popupCoverIn(QWidget *window) {
  QRegion cover;
  for (QWidget *top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || top->windowType() != Qt::Popup) continue;
    cover += QRect(window->mapFromGlobal(top->mapToGlobal(QPoint(0, 0))), top->size());
  }
  return cover;
}

struct TextContrast {
  QString name;  // object name, else class name
  QString text;
  QRgb ink = 0;
  QRgb ground = 0;
  double ratio = 0;
};

// Every enabled label and button below `root` that shows text in `window`, with the contrast its render gives
// it (read from `shot`, the window's grab at the device pixel ratio 1). Parts clipped away by a scroll view or
// the window are not read; a widget showing fewer than 8 pixels' height, or under 70% of its own, is left out.
inline QList<TextContrast> textContrastsIn(QWidget *window, QWidget *root, const QImage &shot) {
  QList<TextContrast> out;
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  const QRegion popups = popupCoverIn(window);
  for (QWidget *widget : widgets) {
    if (!widget->isVisibleTo(window) || !widget->isEnabled()) continue;
    const QString text = drawnTextOf(widget);
    if (text.isEmpty()) continue;
    const QRect shown = widget->visibleRegion().boundingRect().translated(widget->mapTo(window, QPoint(0, 0))) & shot.rect();
    // A text cut by a scroll view's edge is read once it is scrolled into view, not from the strip left.
    if (shown.height() < 8 || shown.width() < 4 || shown.height() * 10 < widget->height() * 7) continue;
    // Under an open pop-up a person reads the pop-up, not the page.
    if (widget->window()->windowType() != Qt::Popup && popups.intersects(shown)) continue;
    QHash<QRgb, int> counts;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
      for (int x = shown.left(); x <= shown.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000u];
    }
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      if (it.value() > most) {
        most = it.value();
        ground = it.key();
      }
    }
    TextContrast found{widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName(),
                       text.left(40), ground, ground, 1.0};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
      const double ratio = renderContrast(it.key(), ground);
      if (ratio > found.ratio) {
        found.ratio = ratio;
        found.ink = it.key();
      }
    }
    // Nothing drawn in what the widget is told to show: another widget covers it (a scroll view's edge, an
    // overlay), so its text is not seen there at all.
    if (found.ratio < 1.05) continue;
    // A text of no letter or digit (a lone dash standing for no value) draws strokes thinner than a pixel, which
    // the render smooths into the ground: no pixel carries its ink, so the ink is the widget's own text colour.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); })) {
      found.ink = widget->palette().color(widget->foregroundRole()).rgb();
      found.ratio = renderContrast(found.ink, ground);
    }
    out.append(found);
  }
  return out;
}

// The sheet or dialog `inside` is part of: its outermost ancestor smaller than the window, which is the
// ground a scrim dims everything else to.
inline QWidget *sheetHolding(QWidget *window, QWidget *inside) {
  QWidget *sheet = inside;
  while (sheet && sheet->parentWidget() && sheet->parentWidget() != window && sheet->parentWidget()->size() != window->size()) {
    sheet = sheet->parentWidget();
  }
  return sheet;
}

// The texts of textContrastsIn below `minimum`, one line each, for a failure message.
inline QStringList lowContrastTextsIn(QWidget *window, QWidget *root, const QImage &shot, double minimum = 4.5) {
  QStringList low;
  for (const TextContrast &t : textContrastsIn(window, root, shot)) {
    if (t.ratio >= minimum) continue;
    low.append(QStringLiteral("%1 \"%2\": %3 on %4, %5:1")
                   .arg(t.name, t.text, QColor(t.ink).name(), QColor(t.ground).name())
                   .arg(t.ratio, 0, 'f', 2));
  }
  return low;
}

}  // namespace tavro::test
