#include "tavrolinde_mobile/src/db/branch_server_ids.h"

#include "tavrolinde_mobile/src/db/json_id_rename.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace branch_server_ids_detail {

// Every text in `value` that is exactly `from` becomes `to`, but the create's own "client_temp_id".
bool renameBranchIdIn(Json &value, const std::string &from, const std::string &to) {
  return renameIdTextsIn(value, from, to, [](const std::string &key) { return key != "client_temp_id"; });
}

QString branchServerIdKey(const QString &workspaceId, const QString &temporaryId) {
  return QStringLiteral("branch_server_id:") + workspaceId + QLatin1Char(':') + temporaryId;
}

}  // namespace branch_server_ids_detail

void followBranchServerId(SqliteDatabase &db, const QString &workspaceId, const QString &temporaryId,
                          const QString &serverId) {
  if (!temporaryId.startsWith(QLatin1String("brn_tmp_")) || serverId.isEmpty() || serverId == temporaryId) return;
  db.transaction([&] {
    db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"),
               branch_server_ids_detail::branchServerIdKey(workspaceId, temporaryId), serverId);
    db.execute(QStringLiteral("UPDATE stock_transfers SET from_branch_id = ? WHERE workspace_id = ? AND from_branch_id = ?"),
               serverId, workspaceId, temporaryId);
    db.execute(QStringLiteral("UPDATE stock_transfers SET to_branch_id = ? WHERE workspace_id = ? AND to_branch_id = ?"),
               serverId, workspaceId, temporaryId);
    db.execute(QStringLiteral("UPDATE stock_takes SET branch_id = ? WHERE workspace_id = ? AND branch_id = ?"), serverId,
               workspaceId, temporaryId);
    db.execute(QStringLiteral("UPDATE product_units SET branch_id = ? WHERE workspace_id = ? AND branch_id = ?"), serverId,
               workspaceId, temporaryId);
    // The mirror's lots are the workspace's only.
    db.execute(QStringLiteral("UPDATE batches SET branch_id = ? WHERE branch_id = ?"), serverId, temporaryId);
    renameIdInUnsentOutbox(db, workspaceId, temporaryId, serverId, branch_server_ids_detail::renameBranchIdIn);
  });
}

QString branchIdAfterItsCreate(SqliteDatabase &db, const QString &workspaceId, const QString &branchId) {
  if (!branchId.startsWith(QLatin1String("brn_tmp_"))) return branchId;
  const std::optional<SqlRow> known = db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"),
                                                  branch_server_ids_detail::branchServerIdKey(workspaceId, branchId));
  const std::optional<QString> serverId = known ? known->at(0).asOptionalText() : std::nullopt;
  return serverId && !serverId->isEmpty() ? *serverId : branchId;
}

}  // namespace tavro
