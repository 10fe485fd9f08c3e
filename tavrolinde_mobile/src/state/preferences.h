// The UI preferences of this device: theme mode, language and the chosen theme preset.
//
// Screens watch preferencesProvider for the values and call its notifier to change them. A change is
// published to every watcher at once and written to the encrypted store in the background under
// "ui_preferences"; a failed write is reported to the crash log, never to the caller. At start the
// notifier reads the stored value; a change made before that read finishes wins over the stored value.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace tavro {

// The toolkit's theme modes: always light, always dark, or as the system says.
enum class ThemeMode { light, dark, system };

QString themeModeWireName(ThemeMode mode);
std::optional<ThemeMode> themeModeFromWire(const QString &name);

struct Preferences {
  ThemeMode themeMode = ThemeMode::system;
  QLocale locale = QLocale(QLocale::English);  // language "en" or "bn"
  QString presetSlug;                          // empty: the preset follows the business type

  bool operator==(const Preferences &) const = default;
};

inline constexpr const char *kPreferencesStoreKey = "ui_preferences";

// The stored form: {"theme_mode": "system", "locale": "en", "preset_slug": ""}.
QString encodePreferences(const Preferences &preferences);
// Unknown or missing fields keep their defaults; a locale other than English or Bengali becomes English.
Preferences decodePreferences(const QString &text);

class PreferencesNotifier : public StateNotifier<Preferences> {
 public:
  explicit PreferencesNotifier(Ref ref);

  void setLocale(const QLocale &locale);
  void setThemeMode(ThemeMode mode);
  void setPresetSlug(const QString &slug);

  // Reads the stored preferences (the provider starts it).
  QCoro::Task<void> load();

 private:
  void publish(Preferences next);
  void persist();

  Ref ref_;
  bool changedLocally_ = false;
};

inline const StateNotifierProvider<PreferencesNotifier> preferencesProvider{
    QStringLiteral("preferencesProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<PreferencesNotifier>(ref);
      fireAndForget(notifier->load(), QStringLiteral("preferences load"));
      return notifier;
    }};

}  // namespace tavro
