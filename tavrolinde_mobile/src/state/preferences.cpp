#include "tavrolinde_mobile/src/state/preferences.h"

#include "tavrolinde_mobile/src/state/app_services.h"
#include "tavrolinde_mobile/src/state/report_error.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <nlohmann/json.hpp>

namespace tavro {

QString themeModeWireName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::dark:
      return QStringLiteral("dark");
    case ThemeMode::system:
      return QStringLiteral("system");
  }
  return QStringLiteral("system");
}

std::optional<ThemeMode> themeModeFromWire(const QString &name) {
  if (name == QLatin1String("light")) return ThemeMode::light;
  if (name == QLatin1String("dark")) return ThemeMode::dark;
  if (name == QLatin1String("system")) return ThemeMode::system;
  return std::nullopt;
}

QString encodePreferences(const Preferences &preferences) {
  nlohmann::ordered_json json;
  json["theme_mode"] = themeModeWireName(preferences.themeMode).toStdString();
  json["locale"] = canonicalLanguageCode(preferences.locale).toStdString();
  json["preset_slug"] = preferences.presetSlug.toStdString();
  return QString::fromStdString(json.dump());
}

Preferences decodePreferences(const QString &text) {
  Preferences preferences;
  const auto json = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
  if (!json.is_object()) return preferences;
  auto textField = [&](const char *name) -> std::optional<QString> {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
  };
  if (const auto mode = textField("theme_mode")) preferences.themeMode = themeModeFromWire(*mode).value_or(ThemeMode::system);
  if (const auto locale = textField("locale")) {
    preferences.locale = canonicalLanguageCode(*locale) == QLatin1String("bn") ? QLocale(QLocale::Bengali)
                                                                               : QLocale(QLocale::English);
  }
  if (const auto slug = textField("preset_slug")) preferences.presetSlug = *slug;
  return preferences;
}

PreferencesNotifier::PreferencesNotifier(Ref ref) : StateNotifier(Preferences{}), ref_(std::move(ref)) {}

void PreferencesNotifier::setLocale(const QLocale &locale) {
  Preferences next = state();
  next.locale = locale;
  publish(std::move(next));
}

void PreferencesNotifier::setThemeMode(ThemeMode mode) {
  Preferences next = state();
  next.themeMode = mode;
  publish(std::move(next));
}

void PreferencesNotifier::setPresetSlug(const QString &slug) {
  Preferences next = state();
  next.presetSlug = slug;
  publish(std::move(next));
}

void PreferencesNotifier::publish(Preferences next) {
  changedLocally_ = true;
  setState(std::move(next));
  persist();
}

void PreferencesNotifier::persist() {
  std::shared_ptr<SecureStore> store = ref_.read(secureStoreProvider);
  const QString text = encodePreferences(state());
  fireAndForget(
      [](std::shared_ptr<SecureStore> store, QString text) -> QCoro::Task<void> {
        try {
          co_await store->write(QString::fromLatin1(kPreferencesStoreKey), text);
        } catch (const std::exception &error) {
          reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("saving the UI preferences"));
        }
      }(std::move(store), text),
      QStringLiteral("preferences save"));
}

QCoro::Task<void> PreferencesNotifier::load() {
  const auto alive = keepAlive();
  std::shared_ptr<SecureStore> store = ref_.read(secureStoreProvider);
  std::optional<QString> stored;
  try {
    stored = co_await store->read(QString::fromLatin1(kPreferencesStoreKey));
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("reading the UI preferences"));
    co_return;
  }
  if (!mounted() || changedLocally_ || !stored) co_return;
  setState(decodePreferences(*stored));
}

}  // namespace tavro
