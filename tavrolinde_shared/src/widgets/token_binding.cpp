#include "tavrolinde_shared/src/widgets/token_binding.h"

#include "tavrolinde_shared/src/widgets/readable_css.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QPalette>
#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

namespace {

double relativeLuminance(const QColor &c) {
  const auto channel = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tone text in `token` takes where `token` does not read on its ground.
std::optional<ColorToken> readableStepOf(ColorToken token) {
  switch (token) {
    case ColorToken::danger: return ColorToken::dangerStrong;
    case ColorToken::info: return ColorToken::infoStrong;
    case ColorToken::success: return ColorToken::successStrong;
    case ColorToken::warning: return ColorToken::warningStrong;
    case ColorToken::fgSubtle: return ColorToken::fgMuted;
    default: return std::nullopt;
  }
}

}  // namespace

ColorToken readableTextToken(const ViraroziColors &colors, ColorToken token, std::optional<ColorToken> ground) {
  const std::optional<ColorToken> strong = readableStepOf(token);
  if (!strong) return token;
  const QColor color = colors.get(token);
  // The grounds are held here: a list made inside a conditional expression ends with that expression, and the
  // loop read freed stack (an optimised build found "colour tokens" there that do not exist).
  const std::array<ColorToken, 2> grounds = ground ? std::array<ColorToken, 2>{*ground, *ground} : std::array<ColorToken, 2>{ColorToken::bg, ColorToken::surface};
  for (const ColorToken under : grounds) {
    if (contrastRatio(color, colors.get(under)) < 4.5) return *strong;
  }
  return token;
}

QColor readableTextColor(const ViraroziColors &colors, ColorToken token) { return colors.get(readableTextToken(colors, token)); }

void bindTextColor(QWidget *widget, ColorToken token) {
  // The application's style sheet colours every button variant over its palette: a button's text colour has
  // to be a sheet of its own, whichever of the two calls a page made.
  if (auto *button = qobject_cast<QPushButton *>(widget)) {
    bindButtonTextColor(button, token);
    return;
  }
  ViraroziColors::bind(widget, "textColor", [widget, token](const ViraroziColors &colors) {
    QPalette palette = widget->palette();
    const QColor color = readableTextColor(colors, token);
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
  // Kept at the end of whatever sheet the button has of its own (a padding, a border set by its page), marked so
  // that a theme switch replaces only this part.
  static const QString mark = QStringLiteral("/* bound text colour */");
  ViraroziColors::bind(button, "buttonTextColor", [button, token](const ViraroziColors &colors) {
    QString sheet = button->styleSheet();
    if (const qsizetype at = sheet.indexOf(mark); at >= 0) sheet.truncate(at);
    sheet += mark + QStringLiteral(" QPushButton:enabled { color: %1; }").arg(cssTextColor(colors, token));
    button->setStyleSheet(sheet);
  });
}

QString cssColor(const ViraroziColors &colors, ColorToken token) {
  const QColor c = colors.get(token);
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  // Style sheets read an alpha of 0 to 255 in rgba().
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString cssTextColor(const ViraroziColors &colors, ColorToken token, std::optional<ColorToken> ground) {
  return cssColor(colors, readableTextToken(colors, token, ground));
}

QString fitText(const QFontMetrics &metrics, const QString &text, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  return metrics.elidedText(text, Qt::ElideRight, width);
}

void repaintOnThemeChange(QWidget *widget) {
  ViraroziColors::bind(widget, "repaint", [widget](const ViraroziColors &) { widget->update(); });
}

}  // namespace tavro
