/*
 * Chooses the product ids for the quick keys and keeps the device's copy in step with the server's
 * configuration. A server configuration is shown and stored; the built-in one makes the stored
 * copy show instead. Storage is a convenience here: when it fails, the configuration's own list is
 * still returned.
 */
#include "tavrolinde_mobile/src/state/counter_quick_keys.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <exception>
#include <memory>
#include <optional>

namespace tavro {

namespace counter_quick_keys_detail {

// A missing row, text that is not JSON and JSON that is not an array all read as no ids. Entries
// that do not read as strings are skipped and the rest keep their order.
QStringList keptIds(SqliteDatabase &db, const QString &key) {
  const std::optional<SqlRow> row = db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
  if (!row) return {};
  const std::optional<Json> stored = parseJson(row->at(0).asOptionalText().value_or(QString()));
  QStringList ids;
  if (!stored || !stored->is_array()) return ids;
  for (const Json &id : *stored) {
    if (const std::optional<QString> text = readString(id)) ids.append(*text);
  }
  return ids;
}

void keepIds(SqliteDatabase &db, const QString &key, const QStringList &ids) {
  Json list = Json::array();
  for (const QString &id : ids) list.push_back(utf8FromQString(id));
  db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"), key, dumpJson(list));
}

}  // namespace counter_quick_keys_detail

QString counterQuickKeysMetaKey(const QString &workspaceId) { return QStringLiteral("pos_quick_keys:") + workspaceId; }

QStringList counterQuickKeyIds(ProviderContainer &container) {
  using namespace counter_quick_keys_detail;
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  // The built-in configuration stands in while the server's cannot be read: it pins nothing of the shop's.
  const bool fromServer = config.hasValue() && !config.value().isFallback;
  const QStringList pinned = config.hasValue() ? config.value().posQuickKeys : QStringList{};
  try {
    const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
    // The database provider is read only if it already exists, so asking for the keys does not
    // create it.
    const std::shared_ptr<AppDatabase> database =
        container.exists(appDatabaseProvider) ? readyAppDatabase(container.read(appDatabaseProvider)) : nullptr;
    if (!workspace || !database) return pinned;
    SqliteDatabase &db = database->connection();
    const QString key = counterQuickKeysMetaKey(workspace->slug);
    // The kept list is returned even when it is empty.
    if (!fromServer) return keptIds(db, key);
    // Written only when ids or their order differ, which spares a write on each read. A shop that
    // removes its pins has [] stored over the old list, so old keys do not return offline.
    if (keptIds(db, key) != pinned) keepIds(db, key, pinned);
  } catch (const std::exception &) {
    // Not kept this time: the keys shown are the configuration's.
  }
  return pinned;
}

}  // namespace tavro
