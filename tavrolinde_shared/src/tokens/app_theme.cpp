#include "tavrolinde_shared/src/tokens/app_theme.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_style.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QApplication>
#include <QStyleHints>
#include <QWidget>

namespace tavro {

namespace app_theme_detail {
// A plain pointer on purpose: it has no destructor, so a theme that outlives static destruction (the
// process ending through exit()) never writes into a destroyed object.
constinit AppTheme *g_currentTheme = nullptr;
AppTheme *&current() { return g_currentTheme; }
}  // namespace app_theme_detail

AppTheme::AppTheme(const Preset &preset, Brightness brightness, QObject *parent)
    : QObject(parent), preset_(&preset), brightness_(brightness) {
  if (app_theme_detail::current()) throw StateError("only one AppTheme may exist at a time");
  app_theme_detail::current() = this;
  if (qApp) {
    previousPalette_ = QApplication::palette();
    previousFont_ = QApplication::font();
  }
  light_ = buildTheme(preset, Brightness::light);
  dark_ = buildTheme(preset, Brightness::dark);
  holder_ = std::make_unique<ViraroziColors>(current().colors, brightness_);
  ViraroziColors::setApplicationHolder(holder_.get());
  applyToApplication();
}

AppTheme::~AppTheme() {
  if (ViraroziColors::applicationHolder() == holder_.get()) ViraroziColors::setApplicationHolder(nullptr);
  if (app_theme_detail::current() == this) app_theme_detail::current() = nullptr;
  // Nothing styled by this theme outlives it; an application that is going away is not restyled.
  if (qApp && !QCoreApplication::closingDown()) {
    qApp->setStyleSheet(QString());
    QApplication::setPalette(previousPalette_);
    QApplication::setFont(previousFont_);
  }
}

AppTheme *AppTheme::instance() { return app_theme_detail::current(); }

void AppTheme::apply(const Preset &preset, Brightness brightness) {
  const bool presetChanged = preset.slug != preset_->slug;
  if (!presetChanged && brightness == brightness_) return;
  preset_ = &preset;
  brightness_ = brightness;
  if (presetChanged) {
    light_ = buildTheme(preset, Brightness::light);
    dark_ = buildTheme(preset, Brightness::dark);
  }
  // The style sheet first: setting it repolishes every widget, and a repolish puts back the palette a widget
  // had when it was first styled, so bound colours applied before it would return to the old theme's.
  applyToApplication();
  holder_->setMap(current().colors, brightness_);
  emit themeChanged();
}

void AppTheme::applyToApplication() {
  if (!qApp) return;
  registerBundledFonts();
  installThemeStyle();
  const ThemeData &theme = current();
  QApplication::setPalette(theme.palette);
  QApplication::setFont(theme.text.bodyMedium.font());
  // Setting the style sheet repolishes and repaints every widget, so controls that read tokens while
  // painting follow at once.
  qApp->setStyleSheet(theme.styleSheet);
}

void applyThemeTo(QWidget *root, const ThemeData &theme) {
  if (!root) throw StateError("applyThemeTo needs a widget");
  // The style sheet first, then the palette, then the colours: the repolish the style sheet causes puts back
  // each styled widget's first palette, which would undo the palette (the window's ground) and the bound
  // colours of a theme switched while shown.
  root->setStyleSheet(theme.styleSheet);
  root->setPalette(theme.palette);
  root->setAutoFillBackground(true);
  ViraroziColors::attach(root, theme.colors, theme.brightness);
}

Brightness systemBrightness() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  if (qApp && QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark) return Brightness::dark;
#endif
  return Brightness::light;
}

}  // namespace tavro
