/*
 * Stores and looks up the link through one shared key builder, so a lookup must pass the same
 * workspace and server id as the write.
 */
#include "tavrolinde_mobile/src/db/sale_server_ids.h"

namespace tavro {

QString saleServerIdKey(const QString &workspaceId, const QString &serverId) {
  return QStringLiteral("sale_server_id:") + workspaceId + QLatin1Char(':') + serverId;
}

void rememberSaleServerId(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                          const QString &serverId) {
  // The key is the table's primary key, so remembering a server id again overwrites its local id.
  db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"),
             saleServerIdKey(workspaceId, serverId), localId);
}

std::optional<QString> localSaleIdForServerId(SqliteDatabase &db, const QString &workspaceId, const QString &serverId) {
  const std::optional<SqlRow> row =
      db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), saleServerIdKey(workspaceId, serverId));
  // No row means this server id was not remembered under this workspace.
  if (!row) return std::nullopt;
  return row->at(0).asOptionalText();
}

}  // namespace tavro
