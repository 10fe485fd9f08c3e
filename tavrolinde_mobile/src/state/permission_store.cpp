/*
 * Keeps two JSON rows per workspace in sync_meta, one for permissions and one for the person's
 * name, each stamped with the id of the user it was written for. Reading compares the stamp and
 * answers none on a mismatch. Writers let database errors through, while readers turn a failure
 * into none, so a damaged row looks the same to the caller as an empty cache.
 */
#include "tavrolinde_mobile/src/state/permission_store.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

PermissionStore::PermissionStore(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QString PermissionStore::permissionsMetaKey(const QString &slug) { return QStringLiteral("auth_perms_") + slug; }

// The constructor accepts a null database, so the pointer is checked at use. save, saveName and
// clear pass this StateError on; read and readName catch it and answer none.
SqliteDatabase &PermissionStore::connection() {
  if (!database_) throw StateError("PermissionStore read before DB ready");
  return database_->connection();
}

void PermissionStore::save(const QString &slug, const QStringList &permissions, const QString &role,
                           const QString &userId) {
  if (slug.isEmpty() || userId.isEmpty()) return;
  Json keys = Json::array();
  for (const QString &permission : permissions) keys.push_back(utf8FromQString(permission));
  Json value = Json::object();
  value["user_id"] = utf8FromQString(userId);
  value["role"] = utf8FromQString(role);
  value["permissions"] = std::move(keys);
  // The slug alone makes the key, so a workspace remembers one user at a time: once user B has
  // saved over user A's row, read answers none for A.
  connection().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"),
                       permissionsMetaKey(slug), dumpJson(value));
}

std::optional<QStringList> PermissionStore::read(const QString &slug, const QString &role, const QString &userId) {
  if (slug.isEmpty() || userId.isEmpty()) return std::nullopt;
  try {
    const std::optional<SqlRow> row =
        connection().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), permissionsMetaKey(slug));
    if (!row) return std::nullopt;
    const std::optional<QString> text = row->value(QStringLiteral("value")).asOptionalText();
    if (!text) return std::nullopt;
    const std::optional<Json> value = parseJson(*text);
    if (!value || !value->is_object()) return std::nullopt;
    // A missing field is unequal to any text, so a row without its stamp is refused too. A role
    // changed since the save also refuses the row, so permissions of the old role are not reused.
    if (readString(*value, "user_id") != userId || readString(*value, "role") != role) return std::nullopt;
    const Json *keys = asArray(*value, "permissions");
    if (!keys) return std::nullopt;
    QStringList permissions;
    // Entries that are not text are skipped and the rest kept. An empty array gives an empty list,
    // which differs from none: the user is known and holds no permissions.
    for (const Json &key : *keys) {
      if (const std::optional<QString> permission = readString(key)) permissions.push_back(*permission);
    }
    return permissions;
  } catch (...) {
    return std::nullopt;
  }
}

void PermissionStore::clear(const QString &slug) {
  connection().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), permissionsMetaKey(slug));
  connection().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), nameMetaKey(slug));
}

QString PermissionStore::nameMetaKey(const QString &slug) { return QStringLiteral("auth_name_") + slug; }

void PermissionStore::saveName(const QString &slug, const QString &userId, const QString &name) {
  // Trimming serves the blank test alone; the name is stored as given.
  if (slug.isEmpty() || userId.isEmpty() || name.trimmed().isEmpty()) return;
  Json value = Json::object();
  value["user_id"] = utf8FromQString(userId);
  value["name"] = utf8FromQString(name);
  connection().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"), nameMetaKey(slug),
                       dumpJson(value));
}

std::optional<QString> PermissionStore::readName(const QString &slug, const QString &userId) {
  if (slug.isEmpty() || userId.isEmpty()) return std::nullopt;
  try {
    const std::optional<SqlRow> row =
        connection().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), nameMetaKey(slug));
    if (!row) return std::nullopt;
    const std::optional<Json> value = parseJson(row->value(QStringLiteral("value")).asOptionalText().value_or(QString()));
    if (!value || !value->is_object() || readString(*value, "user_id") != userId) return std::nullopt;
    return readString(*value, "name");
  } catch (...) {
    return std::nullopt;
  }
}

const Provider<std::shared_ptr<PermissionStore>> permissionStoreProvider{
    QStringLiteral("permissionStoreProvider"), [](Ref &ref) {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // Fails while the provider is being built, before a store over a null database can be handed
      // out.
      if (!database) throw StateError("PermissionStore read before DB ready");
      return std::make_shared<PermissionStore>(std::move(database));
    }};

}  // namespace tavro
