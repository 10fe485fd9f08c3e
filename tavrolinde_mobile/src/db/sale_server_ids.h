// The server's id of each sale this device pushed, kept against the sale's local id in `sync_meta`
// ("sale_server_id:<workspace>:<server id>" → local id). A void names the sale by its server id, while the
// device's stock movements carry the local id; this is how the one finds the other, also after a restart.
#pragma once

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QString>

#include <optional>

namespace tavro {

QString saleServerIdKey(const QString &workspaceId, const QString &serverId);

void rememberSaleServerId(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                          const QString &serverId);

std::optional<QString> localSaleIdForServerId(SqliteDatabase &db, const QString &workspaceId, const QString &serverId);

}  // namespace tavro
