// The one place that turns a preset and a brightness into the toolkit's theme: the colour scheme, the text
// styles, a QPalette and the application style sheet. buildTheme has no side effects; AppTheme
// (app_theme.h) applies its result to the application and restyles everything when either input changes.
//
// Kinds of control the style sheet tells apart by the dynamic property "variant" (kVariantProperty):
//   QPushButton: (none) raised accent button, "filled", "text", "outlined", "fab"; QToolButton: "icon".
// Inputs show their error outline with the property "error" set to true.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/preset.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

namespace tavro {

inline constexpr const char *kVariantProperty = "variant";
inline constexpr const char *kErrorProperty = "error";

struct TextStyle {
  qreal size = 14;       // logical pixels
  int weight = 400;      // 100–900
  QColor color;
  qreal lineHeight = 1.5;  // times the size
  QStringList families;    // the primary family, then "NotoSansBengali"

  QFont font() const;
  bool operator==(const TextStyle &) const = default;
};

struct TextTheme {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;

  bool operator==(const TextTheme &) const = default;
};

// The toolkit's named colour slots.
struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor surface, onSurface, onSurfaceVariant;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor outline, outlineVariant;
  QColor shadow, scrim;
  QColor inverseSurface, onInverseSurface, inversePrimary;

  bool operator==(const ColorScheme &) const = default;
};

// Sizes of the component defaults; the same in both brightnesses.
struct ComponentMetrics {
  int iconSize = 20;
  int dividerThickness = 1;
  int buttonMinHeight = 48;
  int buttonRadius = 8;
  int buttonLabelWeight = 600;
  int textButtonLabelWeight = 500;
  int iconButtonMinSize = 48;
  int fabRadius = 16;
  int snackBarRadius = 8;
  int snackBarTextSize = 14;
  int progressMinHeight = 4;
  int sheetTopRadius = 16;
  int dialogRadius = 12;
  int menuRadius = 8;
  int tooltipRadius = 4;
  int tooltipTextSize = 12;
  int tooltipDelayMs = 320;
  qreal navigationLabelSize = 11.5;
  int navigationLabelWeight = 500;
  int chipRadius = 9999;
  int chipLabelSize = 14;
  int listTileRadius = 8;
  int listTileHorizontalPadding = 16;
  int listTileMinVerticalPadding = 8;
  int checkboxRadius = 4;
  int inputRadius = 8;
  int inputBorderWidth = 1;
  int inputFocusedBorderWidth = 2;
  int cardRadius = 12;

  bool operator==(const ComponentMetrics &) const = default;
};

struct ThemeData {
  QString presetSlug;
  Brightness brightness = Brightness::light;
  TokenMapPtr colors;  // the preset's map for this brightness (the same object)
  ColorScheme scheme;
  QColor scaffoldBackground;
  TextTheme text;
  ComponentMetrics metrics;
  QPalette palette;
  QString styleSheet;

  QColor color(ColorToken token) const { return QColor::fromRgba(tokenColor(*colors, token)); }
};

// The complete theme of `preset` in `brightness` (its dark map when dark, else its light map).
ThemeData buildTheme(const Preset &preset, Brightness brightness);

// The text styles, all in colour `fg`.
TextTheme buildTextTheme(const QColor &fg);

// The palette and style sheet alone (part of buildTheme).
QPalette buildPalette(const TokenMap &colors);
QString buildStyleSheet(const TokenMap &colors, const ComponentMetrics &metrics);

}  // namespace tavro
