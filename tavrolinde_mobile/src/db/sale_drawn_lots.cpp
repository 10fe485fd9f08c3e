/*
 * Collects from the local tables the lot and customer details that a stored sale's receipt shows.
 * The quantity drawn from each lot comes from the queued line payload, and its expiry from the
 * batches table. Something not held locally leaves a gap in the result and raises no error.
 */
#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

QList<QList<Batch>> drawnLotsOfSale(SqliteDatabase &db, const QString &saleLocalId, const QString &workspaceId) {
  QList<QList<Batch>> lines;
  // Callers match lines by position, so every row adds one entry, even when its payload cannot be
  // read.
  for (const SqlRow &row : db.query(QStringLiteral("SELECT payload_json FROM outbox WHERE workspace_id = ? AND kind = 'sale_lines'"
                                                   " AND json_extract(payload_json, '$.sale_local_id') = ? ORDER BY id"),
                                    workspaceId, saleLocalId)) {
    QList<Batch> lots;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    // Points into payload, so it is valid only within this pass of the loop.
    const Json *drawn = payload && payload->is_object() && payload->contains("batches") ? &(*payload)["batches"] : nullptr;
    // If the first line drew 6 and 4 units from two lots and the second line used one lot, the
    // result is a list of two lots followed by an empty list.
    if (drawn && drawn->is_array() && drawn->size() > 1) {
      for (const Json &entry : *drawn) {
        Batch lot;
        lot.id = readString(entry, "batch_id").value_or(QString());
        lot.batchNo = readString(entry, "batch_no").value_or(QString());
        lot.stockQty = readInt(entry, "base_qty").value_or(0);
        const std::optional<SqlRow> held =
            db.queryOne(QStringLiteral("SELECT expiry_date, is_no_expiry FROM batches WHERE id = ?"), lot.id);
        // A lot no longer in the table is still listed, with its number and quantity but no
        // expiry.
        if (held) {
          lot.expiryDate = parseDateTimeText(held->at(0).asText()).value_or(QDateTime());
          lot.isNoExpiry = held->at(1).asOptionalBool().value_or(false);
        }
        lots.append(lot);
      }
    }
    lines.append(lots);
  }
  return lines;
}

QHash<QString, Batch> heldLotsByIds(SqliteDatabase &db, const QStringList &batchIds) {
  QHash<QString, Batch> held;
  for (const QString &id : batchIds) {
    // Repeated ids are looked up once when found, and empty ids are not looked up.
    if (id.isEmpty() || held.contains(id)) continue;
    const std::optional<SqlRow> row =
        db.queryOne(QStringLiteral("SELECT batch_no, expiry_date, is_no_expiry FROM batches WHERE id = ?"), id);
    if (!row) continue;
    Batch lot;
    lot.id = id;
    lot.batchNo = row->at(0).asText();
    lot.expiryDate = parseDateTimeText(row->at(1).asText()).value_or(QDateTime());
    lot.isNoExpiry = row->at(2).asOptionalBool().value_or(false);
    held.insert(id, lot);
  }
  return held;
}

std::optional<HeldCustomerContact> heldCustomerContact(SqliteDatabase &db, const QString &workspaceId,
                                                       const QString &customerId) {
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT COALESCE(name, name_bn, ''), phone FROM customers WHERE workspace_id = ? AND id = ?"),
      workspaceId, customerId);
  if (!row) return std::nullopt;
  return HeldCustomerContact{row->at(0).asText(), row->at(1).asText()};
}

}  // namespace tavro
