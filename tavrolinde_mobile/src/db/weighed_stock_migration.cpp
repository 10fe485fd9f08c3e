/*
 * Keeps the choice of weighed products as one SQL text, used both as a subquery in the table
 * updates and as a set of ids against which the JSON of unsent outbox rows is checked. The scaling
 * helpers change a parsed payload in place and the payload is written back only when they report a
 * match. Multiplying twice would corrupt the numbers, so the rows and the version that marks them
 * as done change together or not at all.
 */
#include "tavrolinde_mobile/src/db/weighed_stock_migration.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QSet>
#include <QString>

namespace tavro {

namespace weighed_stock_migration_detail {

// The products whose stock was whole kilograms or litres.
constexpr const char *kWeighedProducts =
    "SELECT id FROM products WHERE sold_by IN ('weight', 'volume') AND COALESCE(weight_uom, '') NOT IN ('g', 'ml')";

// A missing key, or a value that is not an integer (null, text, 2.5), stays as it is; 3 becomes
// 3000.
void scaleKey(Json &object, const char *key) {
  if (!object.is_object()) return;
  const auto found = object.find(key);
  if (found != object.end() && found->is_number_integer()) *found = found->get<qint64>() * 1000;
}

// An unsent row that names a weighed product's stock quantity, scaled; whether it changed.
bool scaleOutboxPayload(const QString &kind, Json &payload, const QSet<QString> &weighed) {
  const auto weighedProduct = [&](const Json &object) {
    const auto id = object.find("product_id");
    return id != object.end() && id->is_string() && weighed.contains(QString::fromStdString(id->get<std::string>()));
  };
  if (!payload.is_object()) return false;
  if (kind == QLatin1String("stock_take.create")) {
    bool changed = false;
    auto items = payload.find("items");
    if (items == payload.end() || !items->is_array()) return false;
    // Each line names its own product, so one stock take may mix scaled lines with untouched ones.
    for (Json &item : *items) {
      if (!item.is_object() || !weighedProduct(item)) continue;
      scaleKey(item, "system_qty");
      changed = true;
    }
    return changed;
  }
  if (!weighedProduct(payload)) return false;
  // The other kinds name one product at the top level. One list of keys serves them both, because
  // scaleKey passes over those a payload lacks.
  for (const char *key : {"system_qty", "counted_qty", "variance", "delta"}) scaleKey(payload, key);
  return true;
}

}  // namespace weighed_stock_migration_detail

void applyWeighedStockMigration(SqliteDatabase &db, int fromVersion) {
  using namespace weighed_stock_migration_detail;
  // The caller's number decides, as the file's own version is not read here: 37 goes on, 38
  // returns.
  if (fromVersion >= kWeighedStockInThousandthsVersion) return;
  const QString products = QString::fromUtf8(kWeighedProducts);
  db.transaction([&] {
    QSet<QString> weighed;
    for (const SqlRow &row : db.query(products)) weighed.insert(row.at(0).asText());
    if (!weighed.isEmpty()) {
      db.exec(QStringLiteral("UPDATE batches SET stock_qty = stock_qty * 1000 WHERE product_id IN (%1)").arg(products));
      db.exec(QStringLiteral("UPDATE stock_movements SET delta = delta * 1000 WHERE product_id IN (%1)").arg(products));
      // All three columns take the same factor, so a line of 12, 10 and -2 becomes 12000, 10000
      // and -2000 and its variance still fits its counts.
      db.exec(QStringLiteral("UPDATE stock_take_items SET system_qty = system_qty * 1000, counted_qty = counted_qty * 1000,"
                             " variance = variance * 1000 WHERE product_id IN (%1)")
                  .arg(products));
      for (const SqlRow &row : db.query(QStringLiteral(
               "SELECT id, kind, payload_json FROM outbox WHERE status <> 'sent' AND kind IN"
               " ('stock_movements', 'stock_take.create', 'stock_take.update_count')"))) {
        std::optional<Json> payload = parseJson(row.at(2).asText());
        // A payload that does not parse stays as stored and does not stop the migration.
        if (!payload || !scaleOutboxPayload(row.at(1).asText(), *payload, weighed)) continue;
        db.execute(QStringLiteral("UPDATE outbox SET payload_json = ? WHERE id = ?"), dumpJson(*payload), row.at(0));
      }
    }
    // SQLite rolls user_version back with the transaction, so an interrupted run starts again from
    // unscaled rows.
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kWeighedStockInThousandthsVersion));
  });
}

}  // namespace tavro
