// Keeps the look and the language of the program on the preferences: the effective preset and the theme
// mode drive the AppTheme, the preferred locale becomes the application locale. The root view makes one
// for its lifetime, after the AppTheme.
#pragma once

#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"

#include <QObject>

namespace tavro {

class ProviderContainer;

// The brightness of a theme mode; `system` asks the platform (light where it does not say).
Brightness brightnessForMode(ThemeMode mode);

class AppAppearance : public QObject {
  Q_OBJECT

 public:
  // Applies the current preferences at once and follows them until destroyed.
  AppAppearance(ProviderContainer &container, AppTheme &theme, QObject *parent = nullptr);

 private:
  void applyTheme();

  ProviderContainer &container_;
  AppTheme &theme_;
};

}  // namespace tavro
