#include "tavrolinde_mobile/src/db/outbox_row_keys.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

namespace tavro {

namespace outbox_row_keys_detail {

// The values of `key` in the payload, in "fields" and in the objects of its lists (a sale's items, a
// transfer's lines).
void namedIds(const Json &payload, const char *key, QStringList &out) {
  const auto take = [&](const Json &object) {
    if (const auto text = readString(object, key); text && !text->isEmpty()) out.append(*text);
  };
  take(payload);
  if (const Json *fields = asObject(payload, "fields")) take(*fields);
  for (auto it = payload.begin(); it != payload.end(); ++it) {
    if (!it->is_array()) continue;
    for (const Json &entry : *it) {
      if (entry.is_object()) take(entry);
    }
  }
}

}  // namespace outbox_row_keys_detail

QString outboxMakerRecordOf(SqliteDatabase &db, const QString &workspaceId, const Json &payload) {
  using namespace outbox_row_keys_detail;
  if (!payload.is_object()) return {};
  QStringList batches;
  namedIds(payload, "batch_id", batches);
  for (const QString &batchId : batches) {
    if (!batchId.startsWith(QLatin1String("brl_"))) continue;
    // The step whose goods made the batch here: the first unsent receipt finalize or transfer receive that
    // moved stock into it.
    const std::optional<SqlRow> maker = db.queryOne(
        QStringLiteral("SELECT o.record_key FROM stock_movements sm JOIN outbox o ON o.workspace_id = sm.workspace_id "
                       "AND o.local_id = sm.outbox_local_id WHERE sm.workspace_id = ? AND sm.batch_id = ? "
                       "AND o.status <> 'sent' AND o.kind IN ('batch_receipt.finalize', 'stock_transfer.receive') "
                       "AND o.record_key IS NOT NULL ORDER BY o.id LIMIT 1"),
        workspaceId, batchId);
    if (maker) return maker->at(0).asText();
  }
  QStringList units;
  namedIds(payload, "unit_id", units);
  for (const QString &unitId : units) {
    const std::optional<SqlRow> maker = db.queryOne(
        QStringLiteral("SELECT record_key FROM outbox WHERE workspace_id = ? AND status <> 'sent' "
                       "AND kind IN ('product_unit.receive', 'product_unit.new_receive') "
                       "AND json_extract(payload_json, '$.product_unit_id') = ? "
                       "AND record_key IS NOT NULL ORDER BY id LIMIT 1"),
        workspaceId, unitId);
    if (maker) return maker->at(0).asText();
  }
  // A branch opened on this device and not yet on the server: a transfer to or from it, or a count at it.
  QStringList branches;
  for (const char *key : {"branch_id", "from_branch_id", "to_branch_id"}) namedIds(payload, key, branches);
  for (const QString &branchId : branches) {
    if (!branchId.startsWith(QLatin1String("brn_tmp_"))) continue;
    const std::optional<SqlRow> maker = db.queryOne(
        QStringLiteral("SELECT record_key FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND kind = 'branch.create' "
                       "AND json_extract(payload_json, '$.client_temp_id') = ? AND record_key IS NOT NULL ORDER BY id LIMIT 1"),
        workspaceId, branchId);
    if (maker) return maker->at(0).asText();
  }
  // A customer made on this device and not yet on the server: a sale to it, its dues, its points.
  QStringList customers;
  namedIds(payload, "customer_id", customers);
  for (const QString &customerId : customers) {
    if (!customerId.startsWith(QLatin1String("cus_tmp_"))) continue;
    const std::optional<SqlRow> maker = db.queryOne(
        QStringLiteral("SELECT record_key FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND kind = 'customer.create' "
                       "AND json_extract(payload_json, '$.client_temp_id') = ? AND record_key IS NOT NULL ORDER BY id LIMIT 1"),
        workspaceId, customerId);
    if (maker) return maker->at(0).asText();
  }
  // A stock receipt made on this device and not yet on the server: the supplier's invoice that names it.
  QStringList receipts;
  namedIds(payload, "grn_id", receipts);
  for (const QString &grnId : receipts) {
    if (!grnId.startsWith(QLatin1String("grn_tmp_"))) continue;
    const std::optional<SqlRow> maker = db.queryOne(
        QStringLiteral("SELECT record_key FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND kind = 'grn.create' "
                       "AND json_extract(payload_json, '$.client_temp_id') = ? AND record_key IS NOT NULL ORDER BY id LIMIT 1"),
        workspaceId, grnId);
    if (maker) return maker->at(0).asText();
  }
  return {};
}

bool outboxBatchAwaitsItsMaker(SqliteDatabase &db, const QString &workspaceId, const QString &batchId) {
  return !outboxMakerRecordOf(db, workspaceId, Json{{"batch_id", utf8FromQString(batchId)}}).isEmpty();
}

OutboxRecordKeys outboxRowKeys(SqliteDatabase &db, const QString &workspaceId, const QString &kind,
                               const QString &localId, const Json &payload) {
  OutboxRecordKeys keys = outboxRecordKeys(kind, localId, payload);
  if (keys.after.isEmpty()) {
    const QString maker = outboxMakerRecordOf(db, workspaceId, payload);
    // A step never waits behind its own record: that order it keeps anyway.
    if (maker != keys.record) keys.after = maker;
  }
  return keys;
}

}  // namespace tavro
