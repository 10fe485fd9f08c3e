/*
 * Turns a preset's colour tokens into what the toolkit draws with: named colour slots, text
 * styles, a palette and one style sheet string. buildTheme picks the map for the brightness and
 * passes that same map to buildPalette and buildStyleSheet, so controls coloured by the palette
 * and controls coloured by style rules agree. The style sheet begins as a template: its image
 * placeholders are filled first, then expand puts in the colours and the metrics. The functions
 * here keep no state of their own, so another preset or brightness means building the whole result
 * again.
 */
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/tinted_svg.h"

#include <cmath>

namespace tavro {

namespace theme_detail {

// Fills TextStyle by position, so the order here has to follow the order of its fields. Every
// style made here gets a line height of 1.5 times its size: 24 pixels for a size of 16.
TextStyle style(const QColor &fg, qreal size, int weight) {
  return TextStyle{size, weight, fg, 1.5, appFontFamilies()};
}

// Writes alpha as a whole number from 0 to 255, the same scale as the other three channels, not as
// the fraction web CSS uses: 0x80FF0000 becomes "rgba(255, 0, 0, 128)". The result holds no "@" or
// "%", so later replacements in expand can't match inside it.
QString css(QRgb c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c));
}

// Substitutes "@token" (the token's name) and "%metric" placeholders in a style sheet template.
QString expand(QString text, const TokenMap &colors, const ComponentMetrics &m) {
  // Longest names first, so that "@accentSubtle" is not read as "@accent" followed by "Subtle".
  std::vector<ColorToken> tokens(allColorTokens().begin(), allColorTokens().end());
  // Names of equal length may come out in either order. That does no harm, since two different
  // names of the same length can't be the start of one another.
  std::sort(tokens.begin(), tokens.end(),
            [](ColorToken a, ColorToken b) { return colorTokenName(a).size() > colorTokenName(b).size(); });
  // Replaces every occurrence of one token before going on to the next. In the tooltip rule
  // "@fgInverse" is therefore gone before "@fg" is searched for; the other way round it would end
  // up as a colour with "Inverse" stuck to it.
  for (ColorToken t : tokens) text.replace(QLatin1Char('@') + colorTokenName(t), css(tokenColor(colors, t)));
  // The values are bare numbers and the template adds the unit, so "%buttonRadiuspx" becomes "8px"
  // with the default metrics. The icon button's radius is derived rather than stored: half of its
  // minimum size, 48 / 2 = 24, which makes the square button a circle. A metric newly used in the
  // template needs an entry here, or its placeholder stays in the text.
  const std::pair<const char *, int> metrics[] = {
      {"%buttonMinHeight", m.buttonMinHeight}, {"%buttonRadius", m.buttonRadius},
      {"%buttonLabelWeight", m.buttonLabelWeight}, {"%textButtonLabelWeight", m.textButtonLabelWeight},
      {"%iconButtonMinSize", m.iconButtonMinSize}, {"%iconButtonRadius", m.iconButtonMinSize / 2},
      {"%fabRadius", m.fabRadius}, {"%snackBarRadius", m.snackBarRadius},
      {"%snackBarTextSize", m.snackBarTextSize}, {"%progressMinHeight", m.progressMinHeight},
      {"%sheetTopRadius", m.sheetTopRadius}, {"%dialogRadius", m.dialogRadius}, {"%menuRadius", m.menuRadius},
      {"%tooltipRadius", m.tooltipRadius}, {"%tooltipTextSize", m.tooltipTextSize},
      {"%chipLabelSize", m.chipLabelSize}, {"%listTileRadius", m.listTileRadius},
      {"%checkboxRadius", m.checkboxRadius}, {"%inputRadius", m.inputRadius},
      {"%inputBorderWidth", m.inputBorderWidth}, {"%inputFocusedBorderWidth", m.inputFocusedBorderWidth},
      {"%cardRadius", m.cardRadius}, {"%dividerThickness", m.dividerThickness},
  };
  std::vector<std::pair<QString, int>> sorted;
  for (const auto &[name, value] : metrics) sorted.emplace_back(QString::fromLatin1(name), value);
  // Longest first, for the same reason as the tokens: a metric whose name begins another's must
  // not be replaced inside the longer one, whatever order the table above lists them in.
  std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
  for (const auto &[name, value] : sorted) text.replace(name, QString::number(value));
  return text;
}

// The inputs keep their content in place when the outline thickens on focus: the padding shrinks by the
// same amount. So do the buttons when their focus ring, as wide as a focused input's outline, appears; the
// rules after the variants, of the same or a higher weight, win over them. A button filled with the accent
// takes its ring in accentFg, inside its edge: the focusRing colour is the accent itself in some presets.
constexpr const char *kStyleTemplate = R"QSS(
QToolTip { background-color: @fg; color: @fgInverse; border: none; border-radius: %tooltipRadiuspx;
  font-size: %tooltipTextSizepx; padding: 4px 8px; }

QPushButton { background-color: @accent; color: @accentFg; border: none; border-radius: %buttonRadiuspx;
  min-height: %buttonMinHeightpx; padding: 0px 16px; font-weight: %buttonLabelWeight; }
QPushButton:hover { background-color: @accentHover; }
QPushButton:pressed { background-color: @accentActive; }
QPushButton:disabled { background-color: @surfaceSunken; color: @fgSubtle; }
QPushButton[variant="filled"] { background-color: @accent; color: @accentFg; }
QPushButton[variant="filled"]:hover { background-color: @accentHover; }
QPushButton[variant="filled"]:pressed { background-color: @accentActive; }
QPushButton[variant="filled"]:disabled { background-color: @surfaceSunken; color: @fgSubtle; }
QPushButton[variant="text"] { background-color: transparent; color: @accent; padding: 0px 12px;
  font-weight: %textButtonLabelWeight; }
QPushButton[variant="text"]:hover { background-color: @accentSubtle; }
QPushButton[variant="text"]:disabled { background-color: transparent; color: @fgSubtle; }
QPushButton[variant="outlined"] { background-color: transparent; color: @fg; border: 1px solid @border; }
QPushButton[variant="outlined"]:hover { background-color: @surfaceSunken; }
QPushButton[variant="outlined"]:disabled { background-color: transparent; color: @fgSubtle; }
QPushButton[variant="fab"] { border-radius: %fabRadiuspx; min-width: 56px; min-height: 56px; }
QToolButton[variant="icon"] { background-color: transparent; border: none; min-width: %iconButtonMinSizepx;
  min-height: %iconButtonMinSizepx; border-radius: %iconButtonRadiuspx; }
QToolButton[variant="icon"]:hover { background-color: @surfaceSunken; }
QPushButton:focus { border: %inputFocusedBorderWidthpx solid @accentFg; padding: 0px 14px; }
QPushButton[variant="text"]:focus { border: %inputFocusedBorderWidthpx solid @focusRing; padding: 0px 10px; }
QPushButton[variant="outlined"]:focus { border: %inputFocusedBorderWidthpx solid @focusRing; padding: 0px 15px; }
QToolButton:focus { border: %inputFocusedBorderWidthpx solid @focusRing; border-radius: %buttonRadiuspx; }
QToolButton[variant="icon"]:focus { border-radius: %iconButtonRadiuspx; }

QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit {
  background-color: @surface; color: @fg; border: %inputBorderWidthpx solid @border;
  border-radius: %inputRadiuspx; padding: 9px 13px; selection-background-color: @accentSubtle;
  selection-color: @fg; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus, QDateEdit:focus { border: %inputFocusedBorderWidthpx solid @focusRing; padding: 8px 12px; }
QLineEdit[error="true"], QTextEdit[error="true"], QPlainTextEdit[error="true"], QComboBox[error="true"] {
  border-color: @danger; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { color: @fgSubtle; }
QLineEdit[dense="true"] { padding: 4px 8px; }
QLineEdit[dense="true"]:focus { padding: 3px 7px; }
QComboBox QAbstractItemView, QAbstractItemView[popup="true"] { background-color: @surfaceElevated; color: @fg;
  border: 1px solid @border; selection-background-color: @accentSubtle; selection-color: @fg; }
QAbstractItemView[popup="true"] { border-radius: 8px; }
QComboBox QAbstractItemView::item, QAbstractItemView[popup="true"]::item { min-height: 24px; padding: 6px 12px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 20px;
  border: none; background: transparent; }
QComboBox::down-arrow { image: url(@chevronDownImage); width: 14px; height: 14px; }
QComboBox::down-arrow:disabled { image: url(@chevronDownDisabledImage); }

QScrollBar:vertical { background: @bg; width: 14px; margin: 0px; border: none; }
QScrollBar:horizontal { background: @bg; height: 14px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background: @borderStrong; border-radius: 4px; min-height: 32px; margin: 2px 3px; }
QScrollBar::handle:horizontal { background: @borderStrong; border-radius: 4px; min-width: 32px; margin: 3px 2px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @fgSubtle; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QCheckBox { color: @fg; spacing: 8px; }
QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid @borderStrong;
  border-radius: %checkboxRadiuspx; background-color: transparent; }
QCheckBox::indicator:checked, QCheckBox::indicator:indeterminate { border-color: @accent;
  background-color: @accent; image: url(@checkMarkImage); }
QRadioButton { color: @fg; spacing: 8px; }
QRadioButton::indicator { width: 16px; height: 16px; border: 2px solid @borderStrong; border-radius: 10px;
  background-color: transparent; }
QRadioButton::indicator:checked { border-color: @accent; background-color: qradialgradient(cx: 0.5, cy: 0.5,
  radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 @accent, stop: 0.55 @accent, stop: 0.6 transparent); }

QProgressBar { background-color: @surfaceSunken; border: none; border-radius: 2px;
  min-height: %progressMinHeightpx; color: transparent; }
QProgressBar::chunk { background-color: @accent; border-radius: 2px; }

QTabBar::tab { color: @fgMuted; background: transparent; padding: 10px 16px; border: none;
  border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: @accent; border-bottom: 2px solid @accent; }
QTabWidget::pane { border: none; border-top: 1px solid @border; }

QMenu { background-color: @surfaceElevated; color: @fg; border: 1px solid @border;
  border-radius: %menuRadiuspx; padding: 4px; }
QMenu::item { padding: 8px 16px; border-radius: 4px; }
QMenu::item:selected { background-color: @accentSubtle; color: @fg; }
QMenu::separator { height: 1px; background: @border; margin: 4px 0px; }

QListView, QTreeView, QTableView { background-color: @surface; color: @fg; border: none;
  selection-background-color: @accentSubtle; selection-color: @fg; }
QListView::item { border-radius: %listTileRadiuspx; }

QFrame[frameShape="4"], QFrame[frameShape="5"] { border: none; background-color: @border;
  min-height: %dividerThicknesspx; max-height: %dividerThicknesspx; }
QFrame[frameShape="5"] { min-height: 0px; max-height: 16777215px; min-width: %dividerThicknesspx;
  max-width: %dividerThicknesspx; }
)QSS";

}  // namespace theme_detail

// Carries over the families, size and weight only. A QFont has no colour or line height, so
// whoever draws the text has to apply those two from the TextStyle itself.
QFont TextStyle::font() const {
  QFont f;
  f.setFamilies(families);
  // QFont takes pixel sizes as integers only, so a whole size is set exactly in pixels. The
  // tolerance lets a computed size that misses a whole number by a rounding error still count as
  // whole.
  if (std::abs(size - std::round(size)) < 1e-9) {
    f.setPixelSize(static_cast<int>(std::round(size)));
  } else {
    // A point is 1/72 inch, so the factor is 72 / 96 = 0.75: a size of 11.5 pixels becomes 8.625
    // points. Casting it to a pixel size instead would cut it to 11.
    f.setPointSizeF(size * 0.75);  // a fractional pixel size, at 96 dots per inch
  }
  // The weight goes through unscaled, because Qt 6 counts font weights on the same scale: 400 is
  // Normal and 600 is DemiBold.
  f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

TextTheme buildTextTheme(const QColor &fg) {
  using theme_detail::style;
  // Filled by position: each row gives the large, medium and small style of one group, in the
  // order TextTheme declares them. Reordering the fields there without reordering these rows would
  // still compile and would silently swap styles.
  return TextTheme{
      style(fg, 48, 700), style(fg, 36, 700), style(fg, 30, 700),  // display
      style(fg, 30, 600), style(fg, 24, 600), style(fg, 20, 600),  // headline
      style(fg, 18, 600), style(fg, 16, 600), style(fg, 14, 500),  // title
      style(fg, 16, 400), style(fg, 14, 400), style(fg, 12, 400),  // body
      style(fg, 14, 500), style(fg, 12, 500), style(fg, 12, 500),  // label
  };
}

QPalette buildPalette(const TokenMap &colors) {
  // fromRgba keeps the alpha of the token. Constructing a QColor directly from the QRgb would drop
  // it and turn a translucent token opaque.
  auto c = [&](ColorToken t) { return QColor::fromRgba(tokenColor(colors, t)); };
  using T = ColorToken;
  QPalette p;
  // The roles are set for each group separately, since a colour set for one group does not reach
  // the others. Active and Inactive get identical colours, so a window does not change its look
  // when it loses the focus.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    // Only the three text roles and the highlight pair depend on this; the backgrounds, links and
    // edges stay the same in a disabled control.
    const bool disabled = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, c(T::bg));
    p.setColor(group, QPalette::WindowText, disabled ? c(T::fgSubtle) : c(T::fg));
    p.setColor(group, QPalette::Base, c(T::surface));
    p.setColor(group, QPalette::AlternateBase, c(T::surfaceSunken));
    p.setColor(group, QPalette::Text, disabled ? c(T::fgSubtle) : c(T::fg));
    p.setColor(group, QPalette::PlaceholderText, c(T::fgSubtle));
    p.setColor(group, QPalette::Button, c(T::surface));
    p.setColor(group, QPalette::ButtonText, disabled ? c(T::fgSubtle) : c(T::fg));
    p.setColor(group, QPalette::BrightText, c(T::dangerFg));
    // Highlight and HighlightedText have to change together. If only the background were muted, a
    // selected row in a disabled list would show accentFg, which is meant to lie on the accent, on
    // surfaceSunken.
    p.setColor(group, QPalette::Highlight, disabled ? c(T::surfaceSunken) : c(T::accent));
    p.setColor(group, QPalette::HighlightedText, disabled ? c(T::fgSubtle) : c(T::accentFg));
    p.setColor(group, QPalette::Link, c(T::accent));
    p.setColor(group, QPalette::LinkVisited, c(T::accentActive));
    p.setColor(group, QPalette::ToolTipBase, c(T::fg));
    p.setColor(group, QPalette::ToolTipText, c(T::fgInverse));
    // The roles from Light to Dark are the shades styles use for edges and bevels. They take the
    // elevated surface and the three border tokens, so such edges follow the theme instead of
    // shades Qt would derive from the button colour.
    p.setColor(group, QPalette::Light, c(T::surfaceElevated));
    p.setColor(group, QPalette::Midlight, c(T::borderSubtle));
    p.setColor(group, QPalette::Mid, c(T::border));
    p.setColor(group, QPalette::Dark, c(T::borderStrong));
    // Black at 102 / 255, which is 40 percent. The brightness is not known here, so the palette's
    // shadow is the same in both, unlike the shadow in the colour scheme.
    p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, 102));
  }
  return p;
}

// The metrics reach the template's borders, but its paddings are fixed numbers that count on
// outlines of 1 and 2 pixels. An input has 1 + 9 = 10 pixels above its text and 2 + 8 = 10 with
// the focus; a filled button has 0 + 16 and 2 + 14 at its sides. With another inputBorderWidth or
// inputFocusedBorderWidth, those paddings have to change too, or the content jumps on focus.
QString buildStyleSheet(const TokenMap &colors, const ComponentMetrics &metrics) {
  QString text = QString::fromLatin1(theme_detail::kStyleTemplate);
  // The check mark in accentFg, from the icon set (the style sheet can only name an image file).
  text.replace(QStringLiteral("@checkMarkImage"),
               tintedSvgFile(QStringLiteral("check-lg"), tokenColor(colors, ColorToken::accentFg)));
  // The drop-down's chevron likewise: the style's own arrow sat in a square box over the rounded field.
  text.replace(QStringLiteral("@chevronDownImage"),
               tintedSvgFile(QStringLiteral("chevron-down"), tokenColor(colors, ColorToken::fgMuted)));
  // Neither chevron placeholder is contained in the other, so these two replacements may run in
  // either order. Both have to come before expand, where a token whose name began a placeholder
  // would break it up.
  text.replace(QStringLiteral("@chevronDownDisabledImage"),
               tintedSvgFile(QStringLiteral("chevron-down"), tokenColor(colors, ColorToken::fgSubtle)));
  // expand also scans the image file names put in above, so those must not contain a token or
  // metric placeholder.
  return theme_detail::expand(std::move(text), colors, metrics);
}

ThemeData buildTheme(const Preset &preset, Brightness brightness) {
  ThemeData theme;
  theme.presetSlug = preset.slug;
  theme.brightness = brightness;
  // Set before anything else reads a colour, because the reference below points into this map. The
  // preset needs a map for the requested brightness, as the pointer is dereferenced straight away.
  // The theme holds the pointer too, and ThemeData::color reads through it later.
  theme.colors = preset.mapFor(brightness);
  const TokenMap &map = *theme.colors;
  auto c = [&](ColorToken t) { return QColor::fromRgba(tokenColor(map, t)); };
  using T = ColorToken;

  // The scheme has more slots than there are matching tokens, so several share one: both
  // containers are accentSubtle with accent on top. Each "on" colour is the one drawn over its
  // partner, so the two should be changed as a pair.
  ColorScheme &s = theme.scheme;
  s.brightness = brightness;
  s.primary = c(T::accent);
  s.onPrimary = c(T::accentFg);
  s.primaryContainer = c(T::accentSubtle);
  s.onPrimaryContainer = c(T::accent);
  s.secondary = c(T::fgMuted);
  s.onSecondary = c(T::surface);
  s.secondaryContainer = c(T::accentSubtle);
  s.onSecondaryContainer = c(T::accent);
  s.tertiary = c(T::info);
  s.onTertiary = c(T::infoFg);
  s.error = c(T::danger);
  s.onError = c(T::dangerFg);
  s.errorContainer = c(T::dangerSubtle);
  s.onErrorContainer = c(T::danger);
  s.surface = c(T::surface);
  s.onSurface = c(T::fg);
  s.onSurfaceVariant = c(T::fgMuted);
  // The five container levels fall on three tokens: sunken for the lowest two, the plain surface
  // in the middle and elevated for the highest two. Neighbouring levels can therefore look the
  // same.
  s.surfaceContainerLowest = c(T::surfaceSunken);
  s.surfaceContainerLow = c(T::surfaceSunken);
  s.surfaceContainer = c(T::surface);
  s.surfaceContainerHigh = c(T::surfaceElevated);
  s.surfaceContainerHighest = c(T::surfaceElevated);
  s.outline = c(T::border);
  s.outlineVariant = c(T::borderSubtle);
  // Black at 40 percent in the dark (102 / 255) and at 20 percent in the light (51 / 255), as a
  // shadow shows less on a dark background.
  s.shadow = QColor(0, 0, 0, brightness == Brightness::dark ? 102 : 51);
  s.scrim = c(T::overlay);
  // The inverse pair swaps the roles of text and background: the normal text colour becomes the
  // surface, and fgInverse is written on it.
  s.inverseSurface = c(T::fg);
  s.onInverseSurface = c(T::fgInverse);
  s.inversePrimary = c(T::accentHover);

  theme.scaffoldBackground = c(T::bg);
  theme.text = buildTextTheme(c(T::fg));
  theme.palette = buildPalette(map);
  // Uses the default metrics that ThemeData starts with. Code that adjusts theme.metrics has to do
  // so before this call, since the sizes are written into the string here.
  theme.styleSheet = buildStyleSheet(map, theme.metrics);
  return theme;
}

}  // namespace tavro
