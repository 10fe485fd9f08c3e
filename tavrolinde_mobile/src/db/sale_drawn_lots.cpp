#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

QList<QList<Batch>> drawnLotsOfSale(SqliteDatabase &db, const QString &saleLocalId, const QString &workspaceId) {
  QList<QList<Batch>> lines;
  for (const SqlRow &row : db.query(QStringLiteral("SELECT payload_json FROM outbox WHERE workspace_id = ? AND kind = 'sale_lines'"
                                                   " AND json_extract(payload_json, '$.sale_local_id') = ? ORDER BY id"),
                                    workspaceId, saleLocalId)) {
    QList<Batch> lots;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    const Json *drawn = payload && payload->is_object() && payload->contains("batches") ? &(*payload)["batches"] : nullptr;
    if (drawn && drawn->is_array() && drawn->size() > 1) {
      for (const Json &entry : *drawn) {
        Batch lot;
        lot.id = readString(entry, "batch_id").value_or(QString());
        lot.batchNo = readString(entry, "batch_no").value_or(QString());
        lot.stockQty = readInt(entry, "base_qty").value_or(0);
        const std::optional<SqlRow> held =
            db.queryOne(QStringLiteral("SELECT expiry_date, is_no_expiry FROM batches WHERE id = ?"), lot.id);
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

}  // namespace tavro
