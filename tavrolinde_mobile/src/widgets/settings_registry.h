// Every entry of the Settings area in one fixed table: its category, texts in both languages, the page it
// opens and who may see it. The workspace builds its category list, its search and its pages from here; the
// table holds data and pure functions only and draws nothing.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/ref.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavro {

struct AuthUser;

// In the order categories are listed everywhere.
enum class SettingsCategoryId {
  account,
  security,
  appearance,
  workspace,
  hardware,
  connection,
  communications,
  business,
  payments,
  commerce,
  integrations,
  dataPrivacy,
  about,
};
inline constexpr int kSettingsCategoryCount = 13;

// "SettingsCategoryId." followed by the value's name.
QString settingsCategoryIdText(SettingsCategoryId id);
// The lower-case key of a category ("data-privacy"), for object names.
QString settingsCategoryKey(SettingsCategoryId id);

// A fixed text in English and Bengali.
struct SettingsText {
  const char *en;
  const char *bn;
  QString in(bool bengali) const { return QString::fromUtf8(bengali ? bn : en); }
};

struct SettingsCategoryMeta {
  SettingsCategoryId id;
  QString icon;
  SettingsText title;
  SettingsText subtitle;
};

// Whether the signed-in user sees an entry; reads what it needs through the view's Ref so that the view is
// rebuilt when the user, the role, the permissions or the vertical change.
using SettingsVisibility = std::function<bool(Ref &)>;

struct SettingsEntry {
  QString id;
  SettingsCategoryId category;
  QString icon;
  SettingsText title;
  SettingsText subtitle;
  std::optional<QString> route;  // none: the setting lives on a card of its category page
  QStringList keywords;          // lower case, English and Bengali mixed
  SettingsVisibility visibility;  // empty: everyone, signed in or not
  bool navigable = false;         // listed as a row of its category page

  bool isVisible(Ref &ref) const { return !visibility || visibility(ref); }
};

// The 33 entries in registry order; made once and shared read-only.
const std::vector<SettingsEntry> &settingsEntries();
const SettingsEntry *settingsEntryById(const QString &id);
const SettingsCategoryMeta &categoryMeta(SettingsCategoryId id);

// The categories the signed-in user sees, in enumeration order.
QList<SettingsCategoryId> visibleCategories(Ref &ref);
// The owner and admins keep a pharmacy's compliance settings (licence grade, selling rules, the pharmacist
// on duty, the compliance mode, the directory listing); no other role sees them.
bool keepsComplianceSettings(const std::optional<AuthUser> &user);

// The entries matching `query` (trimmed and lower-cased here) among those `visible` admits, in registry
// order: the title, else the subtitle in the shown language, else any keyword contains the query. An
// empty query matches nothing.
QList<const SettingsEntry *> searchSettings(const QString &query, bool bengali,
                                            const std::function<bool(const SettingsEntry &)> &visible);

// The ids of the entries the signed-in user sees, and the visible categories: what the views watch.
extern const Provider<QSet<QString>> settingsVisibleEntryIdsProvider;
extern const Provider<QList<SettingsCategoryId>> settingsVisibleCategoriesProvider;

// A screen's request to open Settings on a category; the workspace takes it and sets it back to none after
// the frame in which it did. Kept for the container's life.
extern const StateProvider<std::optional<SettingsCategoryId>> settingsFocusCategoryProvider;

}  // namespace tavro
