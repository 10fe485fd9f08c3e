// What a dark page's render shows, read from its pixels: light blocks (the toolkit's default ground showing
// through a page that forgot the theme's), and texts that do not stand out from what is behind them.
//
// A text's colours are read from the render of its label or button: its ground is the colour most of its
// pixels have, its ink the pixel that differs most from that ground. The ratio of the two is the one the web's
// accessibility rules define (relative luminance, (L1 + 0.05) / (L2 + 0.05)); 4.5 is their floor for text.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRegion>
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

// The text a label or button draws, or empty when it draws none (an icon-only tool button, a picture).
inline QString drawnTextOf(const QWidget *widget) {
  if (const auto *label = qobject_cast<const QLabel *>(widget)) return label->text().trimmed();
  if (const auto *tool = qobject_cast<const QToolButton *>(widget)) {
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
  }
  if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) return button->text().trimmed();
  return {};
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
  for (QWidget *widget : widgets) {
    if (!widget->isVisibleTo(window) || !widget->isEnabled()) continue;
    const QString text = drawnTextOf(widget);
    if (text.isEmpty()) continue;
    const QRect shown = widget->visibleRegion().boundingRect().translated(widget->mapTo(window, QPoint(0, 0))) & shot.rect();
    // A text cut by a scroll view's edge is read once it is scrolled into view, not from the strip left.
    if (shown.height() < 8 || shown.width() < 4 || shown.height() * 10 < widget->height() * 7) continue;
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
