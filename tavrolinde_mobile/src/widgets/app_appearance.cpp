/*
 * Applies the preferred theme and language by watching the providers they come from. Both theme
 * watches lead to applyTheme, which rereads its two inputs, while the language watch sets the
 * application locale directly.
 */
#include "tavrolinde_mobile/src/widgets/app_appearance.h"

#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

Brightness brightnessForMode(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return Brightness::light;
    case ThemeMode::dark:
      return Brightness::dark;
    case ThemeMode::system:
      break;
  }
  return systemBrightness();
}

AppAppearance::AppAppearance(ProviderContainer &container, AppTheme &theme, QObject *parent)
    : QObject(parent), container_(container), theme_(theme) {
  // The callbacks ignore the value they receive, since the preset and the mode must be applied
  // together whichever one changed. `container` and `theme` are kept as references, so both must
  // outlive this object.
  watch(this, container_, effectivePresetSlugProvider, [this](const QString &) { applyTheme(); });
  watch(this, container_, preferencesProvider.select([](const Preferences &p) { return p.themeMode; }),
        [this](ThemeMode) { applyTheme(); });
  watch(this, container_, preferencesProvider.select([](const Preferences &p) { return languageOf(p.locale); }),
        [](AppLanguage language) { setAppLocale(localeOf(language)); });
}

void AppAppearance::applyTheme() {
  const Preset &preset = presetBySlug(container_.read(effectivePresetSlugProvider));
  theme_.apply(preset, brightnessForMode(container_.read(preferencesProvider).themeMode));
}

}  // namespace tavro
