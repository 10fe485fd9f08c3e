// The live theme of the program: holds the active preset and brightness, applies the built theme to the
// application (palette, style sheet, font, the application colour holder) and restyles every widget when
// either changes. One AppTheme exists while the program (or a widget test) runs; the root view makes it
// and the appearance binding (tavrolinde_mobile/src/widgets/app_appearance.h) drives it from the preferences.
//
// A subtree can show another theme (the control gallery shows both brightnesses at once): applyThemeTo
// gives a widget its own holder, palette and style sheet.
#pragma once

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QFont>
#include <QObject>
#include <QPalette>

#include <memory>

class QWidget;

namespace tavro {

class AppTheme : public QObject {
  Q_OBJECT

 public:
  // Applies `preset` in `brightness` at once.
  explicit AppTheme(const Preset &preset = presetBySlug(QString()), Brightness brightness = Brightness::light,
                    QObject *parent = nullptr);
  ~AppTheme() override;

  // The AppTheme alive now, if any.
  static AppTheme *instance();

  // Rebuilds and applies when the preset (by slug) or the brightness differs from the current ones.
  void apply(const Preset &preset, Brightness brightness);
  void setPreset(const Preset &preset) { apply(preset, brightness_); }
  void setBrightness(Brightness brightness) { apply(*preset_, brightness); }

  const Preset &preset() const { return *preset_; }
  Brightness brightness() const { return brightness_; }
  // Both themes of the active preset, and the one in force.
  const ThemeData &lightTheme() const { return light_; }
  const ThemeData &darkTheme() const { return dark_; }
  const ThemeData &current() const { return brightness_ == Brightness::dark ? dark_ : light_; }
  ViraroziColors &colors() { return *holder_; }

 signals:
  // After the new theme is in force.
  void themeChanged();

 private:
  void applyToApplication();

  const Preset *preset_;
  Brightness brightness_;
  ThemeData light_;
  ThemeData dark_;
  std::unique_ptr<ViraroziColors> holder_;
  QPalette previousPalette_;
  QFont previousFont_;
};

// Gives `root` and its descendants `theme`: an attached colour holder, the palette and the style sheet.
void applyThemeTo(QWidget *root, const ThemeData &theme);

// The brightness the system asks for under the "system" theme mode; light where the platform does not
// say.
Brightness systemBrightness();

}  // namespace tavro
