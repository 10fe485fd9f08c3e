/*
 * Converts the preferences to and from JSON and keeps the live copy in step with the encrypted
 * store. A setter copies the state, changes one field and passes the copy to publish with that
 * field's bit; publish notes the bit while the first read is outstanding, sets the state and
 * starts a write of the whole value. load uses the noted bits to decide, field by field, whether
 * the stored or the local value wins. Store exceptions are caught in both paths, so the state in
 * memory does not depend on a write succeeding.
 */
#include "tavrolinde_mobile/src/state/preferences.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QStringList>

#include <algorithm>

namespace tavro {

namespace preferences_detail {

// Stored locales and those given to setLocale are reduced to one of two values here, so two
// Bengali locales that differ in country end up equal.
QLocale interfaceLocale(bool bengali) { return bengali ? QLocale(QLocale::Bengali) : QLocale(QLocale::English); }

}  // namespace preferences_detail

QString themeModeWireName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::dark:
      return QStringLiteral("dark");
    case ThemeMode::system:
      return QStringLiteral("system");
  }
  // Reached only by a value outside the enumerators; leaving the switch without a default lets the
  // compiler warn when a mode is added.
  return QStringLiteral("system");
}

// The match is exact and case-sensitive, so "Dark" gives nothing and the caller picks the
// fallback.
std::optional<ThemeMode> themeModeFromWire(const QString &name) {
  if (name == QLatin1String("light")) return ThemeMode::light;
  if (name == QLatin1String("dark")) return ThemeMode::dark;
  if (name == QLatin1String("system")) return ThemeMode::system;
  return std::nullopt;
}

QString Preferences::languageCode() const {
  return locale.language() == QLocale::Bengali ? QStringLiteral("bn") : QStringLiteral("en");
}

Json Preferences::toJson() const {
  // A QSet has no fixed iteration order; sorting makes equal sets encode to the same text, so {b,
  // a} and {a, b} both give ["a","b"].
  QStringList sections(collapsedNavSections.begin(), collapsedNavSections.end());
  std::sort(sections.begin(), sections.end());
  Json sectionArray = Json::array();
  for (const QString &section : sections) sectionArray.push_back(utf8FromQString(section));
  Json json = Json::object();
  json["locale"] = utf8FromQString(languageCode());
  json["theme_preset"] = utf8FromQString(presetSlug);
  json["theme_mode"] = utf8FromQString(themeModeWireName(themeMode));
  json["sidebar_collapsed"] = sidebarCollapsed;
  json["sidebar_collapsed_sections"] = std::move(sectionArray);
  return json;
}

Preferences Preferences::fromJson(const Json &object) {
  Preferences preferences;
  preferences.locale = preferences_detail::interfaceLocale(readString(object, "locale") == QLatin1String("bn"));
  const std::optional<QString> preset = readString(object, "theme_preset");
  if (preset && !preset->isEmpty()) preferences.presetSlug = *preset;
  const std::optional<QString> mode = readString(object, "theme_mode");
  // There is no branch for "system": that name, an unknown one and a missing one all leave the
  // struct's default, which is system.
  if (mode == QLatin1String("light")) preferences.themeMode = ThemeMode::light;
  if (mode == QLatin1String("dark")) preferences.themeMode = ThemeMode::dark;
  preferences.sidebarCollapsed = readBool(object, "sidebar_collapsed").value_or(false);
  if (const Json *sections = asArray(object, "sidebar_collapsed_sections")) {
    for (const Json &entry : *sections) {
      // Entries that are not strings are skipped, and repeated keys collapse in the set.
      if (const std::optional<QString> key = readString(entry)) preferences.collapsedNavSections.insert(*key);
    }
  }
  return preferences;
}

QString encodePreferences(const Preferences &preferences) { return dumpJson(preferences.toJson()); }

Preferences decodePreferences(const QString &text) {
  const std::optional<Json> json = parseJson(text);
  if (!json || !json->is_object()) return Preferences{};
  return Preferences::fromJson(*json);
}

Preferences decodeLegacyPreferences(const QString &text) {
  Preferences preferences;
  const std::optional<Json> json = parseJson(text);
  if (!json || !json->is_object()) return preferences;
  if (const std::optional<QString> mode = readString(*json, "theme_mode")) {
    preferences.themeMode = themeModeFromWire(*mode).value_or(ThemeMode::system);
  }
  if (const std::optional<QString> locale = readString(*json, "locale")) {
    preferences.locale = preferences_detail::interfaceLocale(canonicalLanguageCode(*locale) == QLatin1String("bn"));
  }
  // The older form names this field "preset_slug", where the current one uses "theme_preset".
  if (const std::optional<QString> slug = readString(*json, "preset_slug")) preferences.presetSlug = *slug;
  return preferences;
}

PreferencesNotifier::PreferencesNotifier(Ref ref) : StateNotifier(Preferences{}), ref_(std::move(ref)) {}

void PreferencesNotifier::setThemeMode(ThemeMode mode) {
  Preferences next = state();
  next.themeMode = mode;
  publish(std::move(next), kThemeMode);
}

void PreferencesNotifier::setPreset(const QString &slug) {
  Preferences next = state();
  next.presetSlug = slug;
  publish(std::move(next), kPreset);
}

void PreferencesNotifier::setLocale(const QLocale &locale) {
  Preferences next = state();
  next.locale = preferences_detail::interfaceLocale(isBengali(locale));
  publish(std::move(next), kLocale);
}

void PreferencesNotifier::toggleLocale() {
  // The argument answers "switch to Bengali?": from "en" it is true, from "bn" it is false and
  // gives English.
  setLocale(preferences_detail::interfaceLocale(state().languageCode() == QLatin1String("en")));
}

void PreferencesNotifier::setSidebarCollapsed(bool collapsed) {
  if (state().sidebarCollapsed == collapsed) return;
  Preferences next = state();
  next.sidebarCollapsed = collapsed;
  publish(std::move(next), kSidebar);
}

void PreferencesNotifier::toggleSidebar() { setSidebarCollapsed(!state().sidebarCollapsed); }

void PreferencesNotifier::setNavSectionCollapsed(const QString &sectionKey, bool collapsed) {
  // Equal means the section is already as asked: present and to be folded, or absent and to be
  // unfolded.
  if (state().collapsedNavSections.contains(sectionKey) == collapsed) return;
  Preferences next = state();
  if (collapsed) {
    next.collapsedNavSections.insert(sectionKey);
  } else {
    next.collapsedNavSections.remove(sectionKey);
  }
  publish(std::move(next), kSections);
}

void PreferencesNotifier::toggleNavSection(const QString &sectionKey) {
  setNavSectionCollapsed(sectionKey, !state().collapsedNavSections.contains(sectionKey));
}

void PreferencesNotifier::publish(Preferences next, unsigned changedFields) {
  if (!loaded_) changedBeforeLoad_ |= changedFields;
  // The state must be set before persist, which encodes whatever state() holds at that moment.
  setState(std::move(next));
  persist();
}

void PreferencesNotifier::persist() {
  std::shared_ptr<SecureStore> store = ref_.read(secureStoreProvider);
  // The store and text are passed as parameters, not captured: the lambda object is gone after
  // this statement, while the coroutine may still be suspended and would read dead captures. The
  // text is encoded before the write starts, so later changes do not alter it.
  fireAndForget(
      [](std::shared_ptr<SecureStore> store, QString text) -> QCoro::Task<void> {
        try {
          co_await store->write(QString::fromLatin1(kPreferencesStoreKey), text);
        } catch (const std::exception &) {
          // The change stays in force for this run; the next change writes everything again.
        }
      }(std::move(store), encodePreferences(state())),
      QStringLiteral("preferences save"));
}

QCoro::Task<void> PreferencesNotifier::load() {
  // Held to the end because the coroutine touches members after each wait.
  const auto alive = keepAlive();
  std::shared_ptr<SecureStore> store = ref_.read(secureStoreProvider);
  std::optional<Preferences> stored;
  bool fromLegacyKey = false;
  try {
    const std::optional<QString> text = co_await store->read(QString::fromLatin1(kPreferencesStoreKey));
    // The old key is consulted only when the new one is absent. Empty or unparsable text leaves
    // nothing stored, so the state stays as it is; decodePreferences would hide that case by
    // returning defaults.
    if (text && !text->isEmpty()) {
      const std::optional<Json> json = parseJson(*text);
      if (json && json->is_object()) stored = Preferences::fromJson(*json);
    } else if (!text) {
      const std::optional<QString> legacy = co_await store->read(QString::fromLatin1(kLegacyPreferencesStoreKey));
      if (legacy) {
        stored = decodeLegacyPreferences(*legacy);
        fromLegacyKey = true;
      }
    }
  } catch (const std::exception &) {
    // An unreadable store leaves the defaults.
  }
  if (!mounted()) co_return;
  // Set even when nothing was stored, so later changes are no longer noted. No wait lies between
  // here and setState, so the merge sees a settled set of bits.
  loaded_ = true;
  if (!stored) co_return;

  Preferences next = *stored;
  const Preferences &local = state();
  // If the theme mode and the sidebar were changed early, the bits are 2 + 8 = 10: those two
  // fields come from the local state, and the preset, language and sections from the store.
  if (changedBeforeLoad_ & kPreset) next.presetSlug = local.presetSlug;
  if (changedBeforeLoad_ & kThemeMode) next.themeMode = local.themeMode;
  if (changedBeforeLoad_ & kLocale) next.locale = local.locale;
  if (changedBeforeLoad_ & kSidebar) next.sidebarCollapsed = local.sidebarCollapsed;
  if (changedBeforeLoad_ & kSections) next.collapsedNavSections = local.collapsedNavSections;
  setState(std::move(next));
  // A value from the current key with no early changes already matches the store, so it is not
  // written back.
  if (!fromLegacyKey && changedBeforeLoad_ == 0) co_return;

  // The early changes were written over the stored value; write the merged one.
  const QString merged = encodePreferences(state());
  try {
    co_await store->write(QString::fromLatin1(kPreferencesStoreKey), merged);
    // Only once the new key holds them does the old one go.
    if (fromLegacyKey) co_await store->remove(QString::fromLatin1(kLegacyPreferencesStoreKey));
  } catch (const std::exception &) {
    // The old key stays and is read again next time.
  }
}

}  // namespace tavro
