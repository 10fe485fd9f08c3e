/*
 * Moves local data from a customer's temporary id to the id the server gave.
 * `followCustomerServerId` records the pair in `sync_meta` and rewrites the rows already stored;
 * `customerIdOnServer` looks the pair up later, and `nameCustomersByServerId` applies it to a
 * payload that still carries temporary ids. Writer and reader meet only through the key built by
 * `customerServerIdKey`.
 */
#include "tavrolinde_mobile/src/db/customer_server_ids.h"

#include "tavrolinde_mobile/src/db/json_id_rename.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

namespace customer_server_ids_detail {

constexpr const char *kTemporaryPrefix = "cus_tmp_";

// Workspace "w1" and id "cus_tmp_7" give "customer_server_id:w1:cus_tmp_7". Pairs already stored
// are found only while this format stays the same.
QString customerServerIdKey(const QString &workspaceId, const QString &temporaryId) {
  return QStringLiteral("customer_server_id:") + workspaceId + QLatin1Char(':') + temporaryId;
}

bool renameCustomerIdIn(Json &value, const std::string &from, const std::string &to) {
  return renameIdTextsIn(value, from, to, [](const std::string &key) { return key != "client_temp_id"; });
}

// The temporary customer ids a payload names, at any depth, but the create's own.
void temporaryIdsIn(const Json &value, QStringList &out) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it.value().is_string()) {
        const QString text = qStringFromUtf8(it.value().get_ref<const std::string &>());
        // Each id is listed once however often the payload names it, so it costs one look-up.
        if (it.key() != "client_temp_id" && text.startsWith(QLatin1String(kTemporaryPrefix)) && !out.contains(text)) {
          out.append(text);
        }
      } else {
        temporaryIdsIn(it.value(), out);
      }
    }
  } else if (value.is_array()) {
    for (const Json &element : value) temporaryIdsIn(element, out);
  }
}

}  // namespace customer_server_ids_detail

void followCustomerServerId(SqliteDatabase &db, const QString &workspaceId, const QString &temporaryId,
                            const QString &serverId) {
  using namespace customer_server_ids_detail;
  if (!temporaryId.startsWith(QLatin1String(kTemporaryPrefix)) || serverId.isEmpty() || serverId == temporaryId) return;
  // The pair and the renamed rows are committed together, so no reader finds the pair while the
  // carts still hold the temporary id.
  db.transaction([&] {
    db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"),
               customerServerIdKey(workspaceId, temporaryId), serverId);
    // A table name cannot be bound as a parameter, so it is put into the text from this fixed
    // list; the ids are bound.
    for (const char *table : {"drafts", "held_carts", "warranty_claims"}) {
      db.execute(QStringLiteral("UPDATE %1 SET customer_id = ? WHERE workspace_id = ? AND customer_id = ?").arg(QLatin1String(table)),
                 serverId, workspaceId, temporaryId);
    }
    renameIdInUnsentOutbox(db, workspaceId, temporaryId, serverId, renameCustomerIdIn);
  });
}

std::optional<QString> customerIdOnServer(SqliteDatabase &db, const QString &workspaceId, const QString &customerId) {
  using namespace customer_server_ids_detail;
  // An id without the temporary prefix is returned without a query.
  if (!customerId.startsWith(QLatin1String(kTemporaryPrefix))) return customerId;
  const std::optional<SqlRow> known = db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"),
                                                  customerServerIdKey(workspaceId, customerId));
  const std::optional<QString> serverId = known ? known->at(0).asOptionalText() : std::nullopt;
  if (!serverId || serverId->isEmpty()) return std::nullopt;
  return serverId;
}

bool nameCustomersByServerId(SqliteDatabase &db, const QString &workspaceId, Json &payload) {
  using namespace customer_server_ids_detail;
  // The ids are collected first and renamed afterwards, so the payload is not changed while it is
  // being walked.
  QStringList temporary;
  temporaryIdsIn(payload, temporary);
  bool changed = false;
  for (const QString &temporaryId : temporary) {
    const std::optional<QString> serverId = customerIdOnServer(db, workspaceId, temporaryId);
    // An id without a recorded answer stays in the payload, and the result does not report it.
    if (!serverId) continue;
    // The rename stands left of `||` so that it runs for every id; the other way round it would be
    // skipped once `changed` is true.
    changed = renameCustomerIdIn(payload, utf8FromQString(temporaryId), utf8FromQString(*serverId)) || changed;
  }
  return changed;
}

}  // namespace tavro
