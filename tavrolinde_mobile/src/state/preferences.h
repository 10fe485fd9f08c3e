// The user-interface settings of this device that belong to no workspace: the theme preset, light or dark
// mode, the interface language, whether the sidebar is folded to a rail and which sidebar sections are
// folded.
//
// Screens watch preferencesProvider and call its notifier to change them. Every change is published to the
// watchers at once and then written, whole, to the encrypted store under "prefs_v1" without waiting; a
// failed write is ignored (the change stays in memory). Sign-out and workspace switches keep them.
//
// At start the notifier holds the defaults and reads the stored value. A change made before that read ends
// is laid over the stored value (only the fields that were changed), so neither is lost. The value that
// earlier builds kept under "ui_preferences" is read once into "prefs_v1" and then removed.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QLocale>
#include <QSet>
#include <QString>

#include <optional>

namespace tavro {

// The toolkit's theme modes: always light, always dark, or as the system says.
enum class ThemeMode { light, dark, system };

QString themeModeWireName(ThemeMode mode);
std::optional<ThemeMode> themeModeFromWire(const QString &name);

struct Preferences {
  QString presetSlug;                          // empty: the preset follows the business type
  ThemeMode themeMode = ThemeMode::system;
  QLocale locale = QLocale(QLocale::English);  // English or Bengali, without a country
  bool sidebarCollapsed = false;
  QSet<QString> collapsedNavSections;          // keys of the folded sidebar sections

  // The stored form, keys in this order: "locale" ("en" or "bn"), "theme_preset", "theme_mode",
  // "sidebar_collapsed", "sidebar_collapsed_sections" (sorted).
  Json toJson() const;
  // Field by field: an unknown or mistyped value gives that field's default.
  static Preferences fromJson(const Json &object);

  // "bn" or "en".
  QString languageCode() const;

  bool operator==(const Preferences &) const = default;
};

inline constexpr const char *kPreferencesStoreKey = "prefs_v1";
// Where earlier builds kept them: {"theme_mode": …, "locale": …, "preset_slug": …}.
inline constexpr const char *kLegacyPreferencesStoreKey = "ui_preferences";

// The stored text; decoding anything that is not a JSON object gives the defaults.
QString encodePreferences(const Preferences &preferences);
Preferences decodePreferences(const QString &text);
// The form of earlier builds; any locale whose language is Bengali counts as Bengali.
Preferences decodeLegacyPreferences(const QString &text);

class PreferencesNotifier : public StateNotifier<Preferences> {
 public:
  explicit PreferencesNotifier(Ref ref);

  // These three always write, even when the value is already in force.
  void setThemeMode(ThemeMode mode);
  void setPreset(const QString &slug);  // empty returns to the business type's default
  void setPresetSlug(const QString &slug) { setPreset(slug); }
  // Any language other than Bengali becomes English.
  void setLocale(const QLocale &locale);
  void toggleLocale();

  // These write only a change.
  void setSidebarCollapsed(bool collapsed);
  void toggleSidebar();
  void setNavSectionCollapsed(const QString &sectionKey, bool collapsed);
  void toggleNavSection(const QString &sectionKey);

  // Reads the stored preferences; the provider starts it once.
  QCoro::Task<void> load();

 private:
  enum Field : unsigned { kPreset = 1, kThemeMode = 2, kLocale = 4, kSidebar = 8, kSections = 16 };

  void publish(Preferences next, unsigned changedFields);
  void persist();

  Ref ref_;
  bool loaded_ = false;
  unsigned changedBeforeLoad_ = 0;
};

// Made on first use and kept for the run.
inline const StateNotifierProvider<PreferencesNotifier> preferencesProvider{
    QStringLiteral("preferencesProvider"), [](Ref &ref) {
      auto notifier = std::make_shared<PreferencesNotifier>(ref);
      fireAndForget(notifier->load(), QStringLiteral("preferences load"));
      return notifier;
    }};

}  // namespace tavro
