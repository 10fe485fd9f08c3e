#include "tavrolinde_shared/src/widgets/token_binding.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace tavro {

const TextTheme &kitTextTheme() {
  static const TextTheme theme = buildTextTheme(QColor());
  return theme;
}

QFont kitFont(const TextStyle &style, std::optional<int> weight) {
  TextStyle copy = style;
  if (weight) copy.weight = *weight;
  return copy.font();
}

void bindTextColor(QWidget *widget, ColorToken token) {
  ViraroziColors::bind(widget, "textColor", [widget, token](const ViraroziColors &colors) {
    QPalette palette = widget->palette();
    const QColor color = colors.get(token);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(QPalette::Active, role, color);
      palette.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(palette);
  });
}

void bindStyleSheet(QWidget *widget, std::function<QString(const ViraroziColors &)> make) {
  ViraroziColors::bind(widget, "styleSheet", [widget, make = std::move(make)](const ViraroziColors &colors) {
    widget->setStyleSheet(make(colors));
  });
}

void bindButtonTextColor(QPushButton *button, ColorToken token) {
  bindStyleSheet(button, [token](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton:enabled { color: %1; }").arg(cssColor(colors, token));
  });
}

QString cssColor(const ViraroziColors &colors, ColorToken token) {
  const QColor c = colors.get(token);
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  // Style sheets read an alpha of 0 to 255 in rgba().
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString fitText(const QFontMetrics &metrics, const QString &text, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  return metrics.elidedText(text, Qt::ElideRight, width);
}

void repaintOnThemeChange(QWidget *widget) {
  ViraroziColors::bind(widget, "repaint", [widget](const ViraroziColors &) { widget->update(); });
}

}  // namespace tavro
