#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tavrolinde_mobile/src/db/json_id_rename.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"

#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/db/product_stock_totals.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <coroutine>
#include <limits>
#include <utility>
#include <vector>

namespace tavro {

namespace catalog_mirror_detail {

qint64 &generationCounter() {
  static qint64 generation = 0;
  return generation;
}

// The live figures applied in this process: a count of them, and the count at which each batch last got
// one. A page asked for before a batch's live figure is older than it. (A restart drops both, and with them
// every page still on its way.)
struct LiveFigures {
  qint64 sequence = 0;
  QHash<QString, qint64> appliedAt;
  // The units an answered online write took out of stock, on the same count: a units page asked for before
  // is older than the write.
  QHash<QString, qint64> unitsAppliedAt;
};
LiveFigures &liveFigures() {
  static LiveFigures figures;
  return figures;
}

// A live figure of a batch whose movements were on their way to the server when it came: the server may
// have applied them already (it tells of the change while it takes the push, before it answers), so the
// figure waits for the push's answer, the latest one per batch.
struct HeldLiveFigure {
  qint64 serverQty = 0;
  QString workspaceId;
  QStringList rows;  // the outbox rows of the batch in flight when a figure came
};
QHash<QString, HeldLiveFigure> &heldLiveFigures() {
  static QHash<QString, HeldLiveFigure> held;
  return held;
}

// Thrown while mapping one item: the item is skipped and counted, the page goes on.
struct MalformedCatalogItem {};

const Json *fieldOf(const Json &item, const char *key) { return findField(item, key); }

bool isAbsentOrNull(const Json *value) { return !value || value->is_null(); }

// Text or null; any other JSON type makes the item malformed.
std::optional<QString> textOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_string()) throw MalformedCatalogItem{};
  return qStringFromUtf8(value->get_ref<const std::string &>());
}

std::optional<QString> trimmedTextOf(const Json &item, const char *key) {
  const std::optional<QString> text = textOf(item, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

bool flagValue(const Json *value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return readReal(*value).value_or(0.0) != 0.0;
  if (value->is_string()) {
    const std::string &text = value->get_ref<const std::string &>();
    return text == "true" || text == "1";
  }
  return false;
}

qint64 flagOf(const Json &item, const char *key) { return flagValue(fieldOf(item, key)) ? 1 : 0; }

qint64 flagDefaultOnOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (!value) return 1;
  return flagValue(value) ? 1 : 0;
}

std::optional<qint64> nullableBoolIntOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_boolean() && !value->is_number() && !value->is_string()) return std::nullopt;
  return flagValue(value) ? 1 : 0;
}

// A number truncated to an integer, or null; any other type makes the item malformed.
std::optional<qint64> truncatedNumberOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (!value->is_number()) throw MalformedCatalogItem{};
  const std::optional<qint64> whole = readWholeNumber(*value);
  if (!whole) throw MalformedCatalogItem{};
  return whole;
}

std::optional<qint64> catalogIntOf(const Json &item, const char *key) { return readCatalogInt(fieldOf(item, key)); }

// Thrown while mapping an item with a figure past what the mirror keeps: the item is refused and named, the
// page goes on. Kept as it came, such a figure would wrap, read as 0, or overflow the stock totals (two lots
// whose sum passes 2^63 stop every later pull in the totals' trigger).
struct OutOfRangeCatalogItem {
  const char *field;
};

// A lot of a trillion base units (thousandths of a kilogram included): the lots of one product cannot add up
// past 64 bits.
constexpr qint64 kMaxCatalogQuantity = 1'000'000'000'000;

// catalogIntOf, with a number that does not fit 64 bits, or whose size passes `bound`, refusing the item.
std::optional<qint64> boundedIntOf(const Json &item, const char *key, qint64 bound) {
  const Json *value = fieldOf(item, key);
  const std::optional<qint64> whole = readCatalogInt(value);
  if (!whole && value && value->is_number()) throw OutOfRangeCatalogItem{key};
  if (whole && (*whole > bound || *whole < -bound)) throw OutOfRangeCatalogItem{key};
  return whole;
}
std::optional<qint64> moneyOf(const Json &item, const char *key) { return boundedIntOf(item, key, kTakaAmountCapPaisa); }

// Epoch seconds (a number) as ISO text; non-empty text unchanged; anything else null.
std::optional<QString> unitTimestampOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (isAbsentOrNull(value)) return std::nullopt;
  if (value->is_string()) {
    QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    if (text.isEmpty()) return std::nullopt;
    return text;
  }
  if (value->is_number()) {
    const std::optional<double> seconds = readReal(*value);
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    const double millis = std::trunc(*seconds * 1000.0);
    if (std::fabs(millis) > 9.0e15) return std::nullopt;
    const QString iso = isoUtcTimestamp(QDateTime::fromMSecsSinceEpoch(qint64(millis), Qt::UTC));
    if (iso.isEmpty()) return std::nullopt;
    return iso;
  }
  return std::nullopt;
}

// The text of a key compared with a fixed word; text or null, else the item is malformed.
bool textIs(const Json &item, const char *key, const char *word) {
  const std::optional<QString> text = textOf(item, key);
  return text && *text == QLatin1String(word);
}

// "sold_by" and "catalog_source" may hold any type; only the expected words count.
bool anyIsWord(const Json &item, const char *key, const char *word) {
  const Json *value = fieldOf(item, key);
  return value && value->is_string() && value->get_ref<const std::string &>() == word;
}

// A required text: present, text, non-empty.
std::optional<QString> requiredIdOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  if (!value || !value->is_string()) return std::nullopt;
  QString text = qStringFromUtf8(value->get_ref<const std::string &>());
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The product's name: "name", else "brand_name" when "name" is null or absent. Empty when missing or not text.
QString productNameOf(const Json &item) {
  const Json *name = fieldOf(item, "name");
  const Json *chosen = isAbsentOrNull(name) ? fieldOf(item, "brand_name") : name;
  if (!chosen || !chosen->is_string()) return {};
  return qStringFromUtf8(chosen->get_ref<const std::string &>());
}

qint64 serverChangeSecondOf(const Json &item) { return readCatalogInt(fieldOf(item, "updated_at")).value_or(0); }

QString placeholders(qsizetype count) {
  QString text;
  text.reserve(count * 2);
  for (qsizetype i = 0; i < count; ++i) {
    if (i) text += QLatin1Char(',');
    text += QLatin1Char('?');
  }
  return text;
}

// Writes the rows through `insertInto` (an INSERT up to its VALUES) a hundred rows a statement, in their
// order, each row with the statement's conflict handling and triggers as a statement of its own would
// write it. A statement whose rows fire triggers opens a statement journal and copies into it every page it
// changes; a statement per row paid for that at every row of a page.
template <std::size_t N>
void insertRows(SqliteDatabase &db, const char *insertInto, const std::vector<std::array<SqlValue, N>> &rows) {
  constexpr std::size_t kRowsPerStatement = 100;
  const QString row = QLatin1Char('(') + placeholders(qsizetype(N)) + QLatin1Char(')');
  for (std::size_t start = 0; start < rows.size(); start += kRowsPerStatement) {
    const std::size_t count = std::min(kRowsPerStatement, rows.size() - start);
    QString sql = QString::fromUtf8(insertInto) + QStringLiteral(" VALUES ") + row;
    for (std::size_t i = 1; i < count; ++i) sql += QLatin1Char(',') + row;
    SqliteStatement statement = db.prepare(sql);
    statement.reset();
    int index = 1;
    for (std::size_t i = start; i < start + count; ++i) {
      for (const SqlValue &value : rows[i]) statement.bindValue(index++, value);
    }
    while (statement.step()) {
    }
  }
}

// ---- products ----

constexpr const char *kInsertProduct =
    "INSERT OR REPLACE INTO products (id, sku, name, name_bn, generic_name, strength, form, manufacturer, "
    "mrp_minor, selling_price_minor, pack_size, uom, uom_hierarchy_json, ncd_class, is_antibiotic, rx_required, "
    "min_license_grade, image_url, image_urls_json, updated_at, is_recalled, storage_location, barcode, "
    "allow_loose_sale, is_local, mrp_source, warranty_days, listed, status, sold_by, price_per_uom_minor, "
    "weight_uom, catalog_source, catalog_product_id, brand, therapeutic_class, compare_at_price_minor, "
    "variant_group_id, variant_label, inventory_mode, listing_class, supershop_department, supershop_category, "
    "stock_tracked, service_vat_rate_bps)";

std::array<SqlValue, 45> productRowOf(const Json &item, const QString &id, const QString &name, const QString &now) {
  const std::optional<QString> sku = textOf(item, "sku");
  const qint64 mrp = moneyOf(item, "mrp_minor").value_or(moneyOf(item, "mrp_paisa").value_or(0));
  std::optional<qint64> selling = moneyOf(item, "selling_price_minor");
  if (!selling) selling = moneyOf(item, "price_paisa");
  std::optional<QString> uom = textOf(item, "base_uom");
  if (!uom) uom = textOf(item, "uom");
  std::optional<QString> barcode = textOf(item, "barcode");
  if (barcode) barcode = normalizeBarcode(*barcode);
  std::optional<qint64> pricePerUom = catalogIntOf(item, "price_per_uom_minor");
  if (!pricePerUom) pricePerUom = catalogIntOf(item, "price_per_uom_paisa");
  std::optional<qint64> compareAt = catalogIntOf(item, "compare_at_price_minor");
  if (!compareAt) compareAt = catalogIntOf(item, "compare_at_price_paisa");

  QString soldBy = QStringLiteral("each");
  if (anyIsWord(item, "sold_by", "weight")) soldBy = QStringLiteral("weight");
  if (anyIsWord(item, "sold_by", "volume")) soldBy = QStringLiteral("volume");
  std::optional<QString> catalogSource;
  if (anyIsWord(item, "catalog_source", "surgical")) catalogSource = QStringLiteral("surgical");
  if (anyIsWord(item, "catalog_source", "supershop")) catalogSource = QStringLiteral("supershop");

  return {
      SqlValue(id),
      SqlValue(sku.value_or(id)),
      SqlValue(name),
      SqlValue(textOf(item, "name_bn")),
      SqlValue(textOf(item, "generic_name")),
      SqlValue(textOf(item, "strength")),
      SqlValue(textOf(item, "form")),
      SqlValue(textOf(item, "manufacturer")),
      SqlValue(mrp),
      SqlValue(selling.value_or(mrp)),
      SqlValue(catalogIntOf(item, "pack_size").value_or(1)),
      SqlValue(uom.value_or(QStringLiteral("unit"))),
      SqlValue(trimmedTextOf(item, "uom_hierarchy_json")),
      SqlValue(textOf(item, "ncd_class")),
      SqlValue(flagOf(item, "is_antibiotic")),
      SqlValue(flagOf(item, "rx_required")),
      SqlValue(textOf(item, "min_license_grade")),
      SqlValue(textOf(item, "image_url")),
      SqlValue(encodeCatalogImageUrls(fieldOf(item, "image_urls"))),
      SqlValue(now),
      SqlValue(flagOf(item, "recall_flag")),
      SqlValue(trimmedTextOf(item, "storage_location")),
      SqlValue(barcode),
      SqlValue(nullableBoolIntOf(item, "allow_loose_sale")),
      SqlValue(flagDefaultOnOf(item, "is_local")),
      SqlValue(textIs(item, "mrp_source", "catalog") ? "catalog" : "tenant"),
      SqlValue(truncatedNumberOf(item, "warranty_days")),
      SqlValue(flagDefaultOnOf(item, "listed")),
      SqlValue(textIs(item, "status", "archived") ? "archived" : "active"),
      SqlValue(soldBy),
      SqlValue(pricePerUom),
      SqlValue(textOf(item, "weight_uom")),
      SqlValue(catalogSource),
      SqlValue(trimmedTextOf(item, "catalog_product_id")),
      SqlValue(trimmedTextOf(item, "brand")),
      SqlValue(trimmedTextOf(item, "therapeutic_class")),
      SqlValue(compareAt),
      SqlValue(trimmedTextOf(item, "variant_group_id")),
      SqlValue(trimmedTextOf(item, "variant_label")),
      SqlValue(textIs(item, "inventory_mode", "serialized") ? "serialized" : "pooled"),
      SqlValue(textIs(item, "listing_class", "used") ? "used" : "new"),
      SqlValue(trimmedTextOf(item, "supershop_department")),
      SqlValue(trimmedTextOf(item, "supershop_category")),
      SqlValue(flagDefaultOnOf(item, "stock_tracked")),
      SqlValue(truncatedNumberOf(item, "service_vat_rate_bps")),
  };
}

// Whether (second, id) is greater than the pair held: second first, then id as text.
bool isGreaterPair(qint64 second, const QString &id, qint64 heldSecond, const QString &heldId) {
  if (second != heldSecond) return second > heldSecond;
  return id > heldId;
}

// ---- batches ----

constexpr const char *kInsertBatches =
    "INSERT OR REPLACE INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, is_recalled, "
    "is_sample, is_cold_chain, is_no_expiry, branch_id, received_at, updated_at)";

std::array<SqlValue, 13> batchRowOf(const Json &item, const QString &id, const QString &productId,
                                    const QString &batchNo, const QString &expiry, const QString &now) {
  std::optional<qint64> cost = moneyOf(item, "cost_minor");
  if (!cost) cost = moneyOf(item, "cost_paisa");
  std::optional<QString> branchId;
  if (const Json *branch = fieldOf(item, "branch_id"); branch && branch->is_string()) {
    QString trimmed = trimText(qStringFromUtf8(branch->get_ref<const std::string &>()));
    if (!trimmed.isEmpty()) branchId = trimmed;
  }
  return {
      SqlValue(id),
      SqlValue(productId),
      SqlValue(batchNo),
      SqlValue(expiry),
      SqlValue(boundedIntOf(item, "stock_qty", kMaxCatalogQuantity).value_or(0)),
      SqlValue(cost.value_or(0)),
      SqlValue(flagOf(item, "is_recalled")),
      SqlValue(flagOf(item, "is_sample")),
      SqlValue(flagOf(item, "is_cold_chain_broken")),
      SqlValue(flagOf(item, "is_no_expiry")),
      SqlValue(branchId),
      SqlValue(unitTimestampOf(item, "received_at")),
      SqlValue(now),
  };
}

// The product ids of `ids` that are in the mirror: one query.
QSet<QString> knownProductIds(SqliteDatabase &db, const QStringList &ids) {
  QSet<QString> known;
  if (ids.isEmpty()) return known;
  SqliteStatement statement =
      db.prepare(QStringLiteral("SELECT id FROM products WHERE id IN (%1)").arg(placeholders(ids.size())));
  for (qsizetype i = 0; i < ids.size(); ++i) statement.bindValue(int(i) + 1, SqlValue(ids.at(i)));
  while (statement.step()) known.insert(statement.column(0).asText());
  return known;
}

// The movements of a batch whose outbox row has not been sent, now or when the page was asked for (a JSON
// array of local ids): the server's figures do not hold them yet. A movement goes with the row its
// `outbox_local_id` names (a receipt's finalize, a transfer's step), or with its own "stock_movements" row.
constexpr const char *kUnsentMovementsOfBatch =
    "FROM stock_movements sm JOIN outbox o ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) "
    "WHERE sm.batch_id = batches.id AND o.workspace_id = ? "
    "AND (o.status <> 'sent' OR o.local_id IN (SELECT value FROM json_each(?)))";

// The outbox rows of a batch's movements that are on their way to the server now.
QStringList rowsInFlightForBatch(SqliteDatabase &db, const QString &batchId, const QString &workspaceId) {
  QStringList rows;
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT DISTINCT o.local_id FROM stock_movements sm JOIN outbox o "
                          "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) WHERE sm.batch_id = ? "
                          "AND o.workspace_id = ? AND o.status <> 'sent' AND o.in_flight <> 0"),
           batchId, workspaceId)) {
    rows.append(row.at(0).asText());
  }
  return rows;
}

// The device's figures of the batches a page cannot be trusted on: those with a movement whose row a push
// carried when the page was asked for, carries now, or has had answered since.
QHash<QString, qint64> figuresOfBatchesInDoubt(SqliteDatabase &db, const QString &workspaceId,
                                                const CatalogPageBasis &basis) {
  QHash<QString, qint64> figures;
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT DISTINCT b.id, b.stock_qty FROM stock_movements sm JOIN outbox o "
                          "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) JOIN batches b ON b.id = sm.batch_id "
                          "WHERE o.workspace_id = ? AND ((o.status <> 'sent' AND o.in_flight <> 0) "
                          "OR o.local_id IN (SELECT value FROM json_each(?)) "
                          "OR (o.status = 'sent' AND o.local_id IN (SELECT value FROM json_each(?))))"),
           workspaceId, basis.inFlightRowsJson, basis.unsentRowsJson)) {
    figures.insert(row.at(0).asText(), row.at(1).asInt());
  }
  return figures;
}

// Moves the written batches from the server's figure by their unsent movements: one statement.
void reapplyPendingMovements(SqliteDatabase &db, const QStringList &batchIds, const QString &workspaceId,
                             const QString &unsentRowsJson) {
  if (batchIds.isEmpty()) return;
  const QString pending = QString::fromUtf8(kUnsentMovementsOfBatch);
  SqliteStatement statement = db.prepare(
      QStringLiteral("UPDATE batches SET stock_qty = MAX(0, stock_qty + (SELECT COALESCE(SUM(sm.delta), 0) %1)) "
                     "WHERE id IN (%2) AND EXISTS (SELECT 1 %1)")
          .arg(pending, placeholders(batchIds.size())));
  int index = 1;
  statement.bindValue(index++, SqlValue(workspaceId));
  statement.bindValue(index++, SqlValue(unsentRowsJson));
  for (const QString &id : batchIds) statement.bindValue(index++, SqlValue(id));
  statement.bindValue(index++, SqlValue(workspaceId));
  statement.bindValue(index++, SqlValue(unsentRowsJson));
  while (statement.step()) {
  }
}

// Every "batch_id" of `value` (at any depth) that is `from` becomes `to`; whether one did.
bool renameBatchIdIn(Json &value, const std::string &from, const std::string &to) {
  return renameIdTextsIn(value, from, to, [](const std::string &key) { return key == "batch_id"; });
}

// Renames the batch in the JSON texts of one column (`table`, `key` and `column` are fixed names of this
// file; the ids are bound).
void renameBatchIdInJsonColumn(SqliteDatabase &db, const char *table, const char *key, const char *column,
                               const QString &filter, const QList<SqlValue> &filterArgs, const std::string &from,
                               const std::string &to) {
  const std::string quoted = Json(from).dump();
  const QString needle = qStringFromUtf8(quoted.substr(1, quoted.size() - 2));
  SqliteStatement select = db.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE instr(%2, ?) > 0%4")
                                          .arg(QLatin1String(key), QLatin1String(column), QLatin1String(table), filter));
  int index = 1;
  select.bindValue(index++, SqlValue(needle));
  for (const SqlValue &arg : filterArgs) select.bindValue(index++, arg);
  QList<std::pair<SqlValue, QString>> changed;
  while (select.step()) {
    if (select.column(1).type() != SqlType::Text) continue;
    std::optional<Json> value = parseJson(select.column(1).asText());
    if (!value || !renameBatchIdIn(*value, from, to)) continue;
    changed.append({select.column(0), dumpJson(*value)});
  }
  SqliteStatement update = db.prepare(
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(QLatin1String(table), QLatin1String(column), QLatin1String(key)));
  for (const auto &[id, text] : changed) update.execute(text, id);
}

// What names the local batch `localId` names the server's batch `serverId` from now on: the device's
// movements of it (so their unsent part is applied to the server's figure), the lines of transfers and
// counts, the carts in progress or parked, and the unsent outbox rows (a sale's header, lines and
// movements, which the server could not place on a batch it never heard of). A transfer or count that
// already has a line of the server's batch takes the local line's quantities into it.
void carryLocalBatchOver(SqliteDatabase &db, const QString &localId, const QString &serverId,
                         const QString &workspaceId) {
  db.execute(QStringLiteral("UPDATE stock_movements SET batch_id = ? WHERE batch_id = ?"), serverId, localId);
  for (const SqlRow &line : db.query(
           QStringLiteral("SELECT workspace_id, transfer_local_id, qty FROM stock_transfer_items WHERE batch_id = ?"), localId)) {
    db.execute(QStringLiteral("UPDATE stock_transfer_items SET qty = qty + ? WHERE workspace_id = ? AND "
                              "transfer_local_id = ? AND batch_id = ?"),
               line.at(2), line.at(0), line.at(1), serverId);
  }
  db.execute(QStringLiteral("UPDATE OR IGNORE stock_transfer_items SET batch_id = ? WHERE batch_id = ?"), serverId, localId);
  db.execute(QStringLiteral("DELETE FROM stock_transfer_items WHERE batch_id = ?"), localId);
  for (const SqlRow &line : db.query(QStringLiteral("SELECT workspace_id, stock_take_local_id, system_qty, counted_qty "
                                                     "FROM stock_take_items WHERE batch_id = ?"),
                                      localId)) {
    db.execute(QStringLiteral("UPDATE stock_take_items SET system_qty = system_qty + ?, counted_qty = CASE WHEN "
                              "counted_qty IS NULL AND ? IS NULL THEN NULL ELSE COALESCE(counted_qty, 0) + "
                              "COALESCE(?, 0) END WHERE workspace_id = ? AND stock_take_local_id = ? AND batch_id = ?"),
               line.at(2), line.at(3), line.at(3), line.at(0), line.at(1), serverId);
  }
  db.execute(QStringLiteral("UPDATE OR IGNORE stock_take_items SET batch_id = ? WHERE batch_id = ?"), serverId, localId);
  db.execute(QStringLiteral("DELETE FROM stock_take_items WHERE batch_id = ?"), localId);
  const std::string from = utf8FromQString(localId);
  const std::string to = utf8FromQString(serverId);
  renameBatchIdInJsonColumn(db, "outbox", "id", "payload_json", QStringLiteral(" AND workspace_id = ? AND status <> 'sent'"),
                            {SqlValue(workspaceId)}, from, to);
  renameBatchIdInJsonColumn(db, "drafts", "rowid", "lines_json", QString(), {}, from, to);
  renameBatchIdInJsonColumn(db, "held_carts", "held_id", "lines_json", QString(), {}, from, to);
  db.execute(QStringLiteral("DELETE FROM batches WHERE id = ?"), localId);
}

// A server batch takes the place of the local batch a finalized receipt made for the same product, batch
// number and branch ("brl_" ids): the local batch's movements, the receipt's goods among them, go over to
// it, so the goods are counted once, before and after the finalize row is sent. Receipts finalized before
// receipts wrote movements add their unsent goods to the server batch instead.
void settleReceiptBatches(SqliteDatabase &db, const QStringList &batchIds, const QString &workspaceId) {
  if (batchIds.isEmpty()) return;
  const QString ids = placeholders(batchIds.size());
  SqliteStatement pairs = db.prepare(
      QStringLiteral("SELECT l.id, s.id FROM batches s JOIN batches l ON l.product_id = s.product_id "
                     "AND l.batch_no = s.batch_no AND l.id LIKE 'brl\\_%' ESCAPE '\\' "
                     "AND (s.branch_id IS NULL OR l.branch_id IS NULL OR s.branch_id = l.branch_id) "
                     "WHERE s.id IN (%1) AND s.id NOT LIKE 'brl\\_%' ESCAPE '\\' "
                     "ORDER BY l.id, s.branch_id IS NOT l.branch_id, s.id")
          .arg(ids));
  int index = 1;
  for (const QString &id : batchIds) pairs.bindValue(index++, SqlValue(id));
  QList<std::pair<QString, QString>> takeovers;
  QSet<QString> taken;
  while (pairs.step()) {
    const QString local = pairs.column(0).asText();
    if (taken.contains(local)) continue;
    taken.insert(local);
    takeovers.append({local, pairs.column(1).asText()});
  }
  for (const auto &[local, server] : takeovers) carryLocalBatchOver(db, local, server, workspaceId);

  const QString unsent = QStringLiteral(
      "FROM batch_receipt_items i JOIN batch_receipts r ON r.workspace_id = i.workspace_id "
      "AND r.local_id = i.receipt_local_id JOIN outbox o ON o.local_id = 'breceipt-finalize-' || r.local_id "
      "WHERE r.workspace_id = ? AND r.status = 'finalized' AND o.status <> 'sent' "
      "AND NOT EXISTS (SELECT 1 FROM stock_movements m WHERE m.outbox_local_id = o.local_id) "
      "AND i.product_id = batches.product_id AND i.batch_no = batches.batch_no");
  SqliteStatement add = db.prepare(
      QStringLiteral("UPDATE batches SET stock_qty = stock_qty + (SELECT COALESCE(SUM(i.qty_received), 0) %1) "
                     "WHERE id IN (%2) AND id NOT LIKE 'brl\\_%' ESCAPE '\\' AND EXISTS (SELECT 1 %1)")
          .arg(unsent, ids));
  index = 1;
  add.bindValue(index++, SqlValue(workspaceId));
  for (const QString &id : batchIds) add.bindValue(index++, SqlValue(id));
  add.bindValue(index++, SqlValue(workspaceId));
  while (add.step()) {
  }
}

// ---- product units ----

constexpr const char *kInsertUnits =
    "INSERT OR REPLACE INTO product_units (workspace_id, id, product_id, status, serial_no, imei, "
    "selling_price_minor, cost_minor, condition_grade, battery_health_pct, color, storage, attrs_json, "
    "cosmetic_notes, variant_label, photos_r2_keys_json, is_used, is_draft, warranty_days, image_url, branch_id, "
    "received_at, sold_at, updated_at, imei2)";

// Places in the units row of the columns a travelling unit keeps from the device.
constexpr std::size_t kUnitDraftColumn = 17;
constexpr std::size_t kUnitBranchColumn = 20;

qint64 strictTrueOf(const Json &item, const char *key) {
  const Json *value = fieldOf(item, key);
  return value && value->is_boolean() && value->get<bool>() ? 1 : 0;
}

// Units named by a sale line whose outbox row is not yet sent, with the time that sale was queued. The server
// does not know of that sale yet, so its "in_stock" must not put the device back on the shelf.
QHash<QString, QString> unitsHeldByUnsentSales(SqliteDatabase &db, const QString &workspaceId) {
  QHash<QString, QString> held;
  const QList<SqlRow> rows = db.query(
      QStringLiteral("SELECT payload_json, created_at FROM outbox WHERE workspace_id = ? AND kind = 'sale_lines' "
                     "AND status <> 'sent' ORDER BY id"),
      workspaceId);
  for (const SqlRow &row : rows) {
    if (row.at(0).type() != SqlType::Text) continue;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    if (!payload) continue;
    const std::optional<QString> unitId = readString(*payload, "unit_id");
    if (!unitId || unitId->isEmpty() || held.contains(*unitId)) continue;
    held.insert(*unitId, row.at(1).type() == SqlType::Text ? row.at(1).asText() : QString());
  }
  return held;
}

// Units named by a transfer step whose outbox row is not yet sent, now or when the page was asked for,
// with the branch and hold the device gave them: the server does not know the phone left the shelf (or
// arrived), so its figures must not put it back.
QHash<QString, std::pair<SqlValue, SqlValue>> unitsMovedByUnsentTransfers(SqliteDatabase &db, const QString &workspaceId,
                                                                          const QString &unsentRowsJson) {
  QHash<QString, std::pair<SqlValue, SqlValue>> moved;
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT DISTINCT u.id, u.branch_id, u.is_draft FROM stock_transfer_unit_items i "
                          "JOIN product_units u ON u.workspace_id = i.workspace_id AND u.id = i.unit_id "
                          "JOIN outbox o ON o.workspace_id = i.workspace_id AND o.local_id IN "
                          "('xfer-send-' || i.transfer_local_id, 'xfer-receive-' || i.transfer_local_id, "
                          "'xfer-cancel-' || i.transfer_local_id) "
                          "WHERE i.workspace_id = ? AND (o.status <> 'sent' OR o.local_id IN (SELECT value FROM json_each(?)))"),
           workspaceId, unsentRowsJson)) {
    moved.insert(row.at(0).asText(), {row.at(1), row.at(2)});
  }
  return moved;
}

std::array<SqlValue, 25> unitRowOf(const Json &item, const QString &workspaceId, const QString &id,
                                   const QString &productId, const QString &now, const QString *heldSince) {
  std::optional<qint64> selling = catalogIntOf(item, "selling_price_minor");
  if (!selling) selling = catalogIntOf(item, "selling_price_paisa");
  QString status = textOf(item, "status").value_or(QStringLiteral("in_stock"));
  std::optional<QString> soldAt = unitTimestampOf(item, "sold_at");
  if (heldSince) {
    status = QStringLiteral("sold");
    if (!soldAt && !heldSince->isEmpty()) soldAt = *heldSince;
  }
  return {
      SqlValue(workspaceId),
      SqlValue(id),
      SqlValue(productId),
      SqlValue(status),
      SqlValue(textOf(item, "serial_no")),
      SqlValue(textOf(item, "imei")),
      SqlValue(selling),
      SqlValue(catalogIntOf(item, "cost_minor")),
      SqlValue(textOf(item, "condition_grade")),
      SqlValue(catalogIntOf(item, "battery_health_pct")),
      SqlValue(textOf(item, "color")),
      SqlValue(textOf(item, "storage")),
      SqlValue(trimmedTextOf(item, "attrs_json")),
      SqlValue(trimmedTextOf(item, "cosmetic_notes")),
      SqlValue(trimmedTextOf(item, "variant_label")),
      SqlValue(trimmedTextOf(item, "photos_r2_keys_json")),
      SqlValue(strictTrueOf(item, "is_used")),
      SqlValue(strictTrueOf(item, "is_draft")),
      SqlValue(catalogIntOf(item, "warranty_days")),
      SqlValue(trimmedTextOf(item, "image_url")),
      SqlValue(trimmedTextOf(item, "branch_id")),
      SqlValue(unitTimestampOf(item, "received_at")),
      SqlValue(soldAt),
      SqlValue(now),
      SqlValue(textOf(item, "imei2")),
  };
}

void putMeta(SqliteDatabase &db, const QString &key, const QString &value) {
  db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), key, value);
}

// Hands the rest of the coroutine to the event loop, so other work runs between two chunks.
struct YieldToEventLoop {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    QTimer::singleShot(0, [handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace catalog_mirror_detail

QStringList tenantCatalogMetaKeys() {
  return {QString::fromUtf8(kCatalogSyncedAtKey),         QString::fromUtf8(kCatalogProductCountKey),
          QString::fromUtf8(kCatalogBatchCountKey),       QString::fromUtf8(kCatalogLastWorkspaceKey),
          QString::fromUtf8(kCatalogProductsWatermarkKey), QString::fromUtf8(kCatalogProductsCursorIdKey)};
}

// --- Coercions ---

std::optional<qint64> readCatalogInt(const Json *value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_number()) return readWholeNumber(*value);
  if (value->is_string()) {
    const QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return parsed;
  }
  return std::nullopt;
}

std::optional<QString> readCatalogIsoDate(const Json *value) {
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) {
    const QString text = qStringFromUtf8(value->get_ref<const std::string &>());
    if (text.isEmpty()) return std::nullopt;
    if (!text.contains(QLatin1Char('T'))) return text;
    const std::optional<QDateTime> instant = parseDateTimeText(text);
    if (!instant || !instant->isValid()) return std::nullopt;
    return dhakaExpiryDayKey(*instant);
  }
  if (value->is_number()) {
    const std::optional<double> seconds = readReal(*value);
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 9.0e12) return std::nullopt;
    return dhakaExpiryDayKey(QDateTime::fromMSecsSinceEpoch(qint64(std::trunc(*seconds * 1000.0)), Qt::UTC));
  }
  return std::nullopt;
}

std::optional<QString> encodeCatalogImageUrls(const Json *value) {
  if (!value || !value->is_array()) return std::nullopt;
  Json urls = Json::array();
  for (const Json &element : *value) {
    if (element.is_string() && !element.get_ref<const std::string &>().empty()) {
      urls.push_back(element);
    } else if (element.is_object()) {
      const Json *url = findField(element, "url");
      if (url && url->is_string() && !url->get_ref<const std::string &>().empty()) urls.push_back(*url);
    }
  }
  if (urls.empty()) return std::nullopt;
  return dumpJson(urls);
}

// --- Generation and meta ---

qint64 catalogMirrorGeneration() { return catalog_mirror_detail::generationCounter(); }

std::optional<QString> readTenantCatalogMeta(SqliteDatabase &db, const QString &key) {
  const std::optional<SqlRow> row = db.queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
  if (!row || row->at(0).type() != SqlType::Text) return std::nullopt;
  return row->at(0).asText();
}

std::optional<qint64> readTenantCatalogMetaInt(SqliteDatabase &db, const QString &key) {
  const std::optional<QString> text = readTenantCatalogMeta(db, key);
  if (!text) return std::nullopt;
  bool ok = false;
  const qint64 value = text->trimmed().toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

bool tenantCatalogPulledFor(SqliteDatabase &db, const QString &slug) {
  if (slug.isEmpty()) return false;
  try {
    return readTenantCatalogMeta(db, QString::fromUtf8(kCatalogLastWorkspaceKey)) == slug &&
           readTenantCatalogMetaInt(db, QString::fromUtf8(kCatalogSyncedAtKey)).has_value();
  } catch (...) {
    return false;
  }
}

// --- Products ---

void ProductsPageWriteResult::merge(const ProductsPageWriteResult &other) {
  aborted = aborted || other.aborted;
  if (other.maxWrittenSec > 0 &&
      catalog_mirror_detail::isGreaterPair(other.maxWrittenSec, other.maxWrittenId, maxWrittenSec, maxWrittenId)) {
    maxWrittenSec = other.maxWrittenSec;
    maxWrittenId = other.maxWrittenId;
  }
  if (other.minSkipSec > 0 && (minSkipSec <= 0 || other.minSkipSec < minSkipSec)) minSkipSec = other.minSkipSec;
  sawSkip = sawSkip || other.sawSkip;
  skippedMalformed += other.skippedMalformed;
  skippedPendingEdit += other.skippedPendingEdit;
  outOfRange += other.outOfRange;
  written += other.written;
}

QSet<QString> pendingProductEditIds(SqliteDatabase &db, const QString &workspaceId) {
  QSet<QString> ids;
  const QList<SqlRow> rows = db.query(
      QStringLiteral("SELECT payload_json FROM outbox WHERE workspace_id = ? "
                     "AND kind IN ('product.update', 'product.create') AND status = 'pending'"),
      workspaceId);
  for (const SqlRow &row : rows) {
    if (row.at(0).type() != SqlType::Text) continue;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    if (!payload) continue;
    const std::optional<QString> id = readString(*payload, "product_id");
    if (id && !id->isEmpty()) ids.insert(*id);
  }
  return ids;
}

ProductsPageWriteResult writeProductsChunk(SqliteDatabase &db, const Json *const *items, qsizetype count,
                                           const QSet<QString> &pendingEdits) {
  using namespace catalog_mirror_detail;
  const bool disarmed = productsFtsTriggersDisarmed(db);
  // With the triggers current the chunk keeps the index in two statements of its own; otherwise (a bulk
  // load has them disarmed, or an index being repaired) the rows go in as they are and the index follows
  // as it would.
  const bool inBulk = !disarmed && productsFtsKeptCurrent(db);
  const QString now = isoUtcNow(systemClock());
  return db.transaction([&] {
    ProductsPageWriteResult result;
    struct ProductRow {
      QString id;
      qint64 changeSecond = 0;
    };
    std::vector<ProductRow> rows;
    std::vector<std::array<SqlValue, 45>> values;
    rows.reserve(std::size_t(count));
    values.reserve(std::size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
      const Json &item = *items[i];
      if (!item.is_object()) {
        ++result.skippedMalformed;
        continue;
      }
      const std::optional<QString> id = requiredIdOf(item, "id");
      const QString name = productNameOf(item);
      if (!id || name.isEmpty()) {
        ++result.skippedMalformed;
        continue;
      }
      const qint64 changeSecond = serverChangeSecondOf(item);
      if (pendingEdits.contains(*id)) {
        ++result.skippedPendingEdit;
        result.sawSkip = true;
        if (changeSecond > 0 && (result.minSkipSec <= 0 || changeSecond < result.minSkipSec)) {
          result.minSkipSec = changeSecond;
        }
        continue;
      }
      try {
        values.push_back(productRowOf(item, *id, name, now));
      } catch (const MalformedCatalogItem &) {
        ++result.skippedMalformed;
        continue;
      } catch (const OutOfRangeCatalogItem &refused) {
        result.outOfRange.append(*id + QLatin1Char(' ') + QLatin1String(refused.field));
        continue;
      }
      rows.push_back(ProductRow{*id, changeSecond});
    }
    QStringList ids;
    ids.reserve(qsizetype(rows.size()));
    for (const ProductRow &row : rows) ids.append(row.id);
    if (inBulk) beginProductsFtsBulkWrite(db, ids);
    insertRows(db, kInsertProduct, values);
    for (const ProductRow &row : rows) {
      ++result.written;
      if (row.changeSecond > 0 && isGreaterPair(row.changeSecond, row.id, result.maxWrittenSec, result.maxWrittenId)) {
        result.maxWrittenSec = row.changeSecond;
        result.maxWrittenId = row.id;
      }
    }
    if (inBulk) endProductsFtsBulkWrite(db, ids);
    if (disarmed) indexProductsIntoFtsIfDisarmed(db, ids);
    return result;
  });
}

QCoro::Task<ProductsPageWriteResult> writeProductsPage(std::shared_ptr<AppDatabase> database, Json items,
                                                       std::function<bool()> shouldStop, QString workspaceId) {
  ProductsPageWriteResult page;
  if (!items.is_array()) co_return page;
  std::vector<const Json *> all;
  all.reserve(items.size());
  for (const Json &item : items) all.push_back(&item);
  for (std::size_t start = 0; start < all.size(); start += kProductsChunkSize) {
    if (shouldStop && shouldStop()) {
      page.aborted = true;
      co_return page;
    }
    SqliteDatabase &db = database->connection();
    const QSet<QString> pending = pendingProductEditIds(db, workspaceId);
    const std::size_t count = std::min<std::size_t>(kProductsChunkSize, all.size() - start);
    {
      // A chunk lost to a power cut is pulled again: the pull's record, written last with the usual flush, is
      // what says the mirror is complete.
      const SqliteRelaxedSync relaxed(db);
      page.merge(writeProductsChunk(db, all.data() + start, qsizetype(count), pending));
    }
    co_await catalog_mirror_detail::YieldToEventLoop{};
  }
  co_return page;
}

// --- Batches and units ---

CatalogPageBasis takeCatalogPageBasis(SqliteDatabase &db, const QString &workspaceId) {
  CatalogPageBasis basis;
  Json ids = Json::array();
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT local_id FROM outbox WHERE workspace_id = ? AND status <> 'sent'"), workspaceId)) {
    ids.push_back(utf8FromQString(row.at(0).asText()));
  }
  basis.unsentRowsJson = dumpJson(ids);
  Json inFlight = Json::array();
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT local_id FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND in_flight <> 0"),
           workspaceId)) {
    inFlight.push_back(utf8FromQString(row.at(0).asText()));
  }
  basis.inFlightRowsJson = dumpJson(inFlight);
  basis.heldUnits = catalog_mirror_detail::unitsHeldByUnsentSales(db, workspaceId);
  basis.liveSequence = catalog_mirror_detail::liveFigures().sequence;
  return basis;
}

CatalogPageWriteResult writeBatchesPage(SqliteDatabase &db, const Json &items, const QString &workspaceId) {
  return writeBatchesPage(db, items, workspaceId, takeCatalogPageBasis(db, workspaceId));
}

CatalogPageWriteResult writeBatchesPage(SqliteDatabase &db, const Json &items, const QString &workspaceId,
                                        const CatalogPageBasis &basis) {
  using namespace catalog_mirror_detail;
  CatalogPageWriteResult result;
  if (!items.is_array()) return result;
  QStringList productIds;
  QSet<QString> seen;
  for (const Json &item : items) {
    if (!item.is_object()) continue;
    const Json *product = fieldOf(item, "product_id");
    if (!product || product->is_null()) continue;
    const QString text = product->is_string() ? qStringFromUtf8(product->get_ref<const std::string &>())
                                              : qStringFromUtf8(product->dump());
    if (text.isEmpty() || seen.contains(text)) continue;
    seen.insert(text);
    productIds.append(text);
  }
  const QSet<QString> known = knownProductIds(db, productIds);
  const QString now = isoUtcNow(systemClock());
  return db.transaction([&] {
    CatalogPageWriteResult page;
    QStringList writtenIds;
    const QHash<QString, qint64> keptFigures = figuresOfBatchesInDoubt(db, workspaceId, basis);
    std::vector<std::array<SqlValue, 13>> rows;
    for (const Json &item : items) {
      if (!item.is_object()) {
        ++page.skippedMalformed;
        continue;
      }
      const std::optional<QString> id = requiredIdOf(item, "id");
      const std::optional<QString> productId = requiredIdOf(item, "product_id");
      const Json *batchNo = fieldOf(item, "batch_no");
      if (!id || !productId || !batchNo || !batchNo->is_string()) {
        ++page.skippedMalformed;
        continue;
      }
      if (!known.contains(*productId)) {
        ++page.skippedUnknownProduct;
        continue;
      }
      if (liveFigures().appliedAt.value(*id, 0) > basis.liveSequence) continue;
      const std::optional<QString> expiry = readCatalogIsoDate(fieldOf(item, "expiry_date"));
      if (!expiry) {
        ++page.skippedMalformed;
        continue;
      }
      std::array<SqlValue, 13> row;
      try {
        row = batchRowOf(item, *id, *productId, qStringFromUtf8(batchNo->get_ref<const std::string &>()), *expiry, now);
      } catch (const MalformedCatalogItem &) {
        ++page.skippedMalformed;
        continue;
      } catch (const OutOfRangeCatalogItem &refused) {
        page.outOfRange.append(*id + QLatin1Char(' ') + QLatin1String(refused.field));
        continue;
      }
      rows.push_back(std::move(row));
      ++page.written;
      writtenIds.append(*id);
    }
    insertRows(db, kInsertBatches, rows);
    settleReceiptBatches(db, writtenIds, workspaceId);
    reapplyPendingMovements(db, writtenIds, workspaceId, basis.unsentRowsJson);
    for (const QString &id : writtenIds) {
      const auto kept = keptFigures.constFind(id);
      if (kept == keptFigures.constEnd()) continue;
      db.execute(QStringLiteral("UPDATE batches SET stock_qty = ? WHERE id = ?"), *kept, id);
    }
    return page;
  });
}

CatalogPageWriteResult writeProductUnitsPage(SqliteDatabase &db, const Json &items, const QString &workspaceId) {
  return writeProductUnitsPage(db, items, workspaceId, takeCatalogPageBasis(db, workspaceId));
}

CatalogPageWriteResult writeProductUnitsPage(SqliteDatabase &db, const Json &items, const QString &workspaceId,
                                             const CatalogPageBasis &basis) {
  using namespace catalog_mirror_detail;
  CatalogPageWriteResult result;
  if (!items.is_array()) return result;
  QHash<QString, QString> held = unitsHeldByUnsentSales(db, workspaceId);
  for (auto it = basis.heldUnits.constBegin(); it != basis.heldUnits.constEnd(); ++it) {
    if (!held.contains(it.key())) held.insert(it.key(), it.value());
  }
  const QString now = isoUtcNow(systemClock());
  return db.transaction([&] {
    CatalogPageWriteResult page;
    const QHash<QString, std::pair<SqlValue, SqlValue>> travelling =
        unitsMovedByUnsentTransfers(db, workspaceId, basis.unsentRowsJson);
    std::vector<std::array<SqlValue, 25>> rows;
    for (const Json &item : items) {
      if (!item.is_object()) {
        ++page.skippedMalformed;
        continue;
      }
      const std::optional<QString> id = requiredIdOf(item, "id");
      const std::optional<QString> productId = requiredIdOf(item, "product_id");
      if (!id || !productId) {
        ++page.skippedMalformed;
        continue;
      }
      if (liveFigures().unitsAppliedAt.value(*id, 0) > basis.liveSequence) continue;
      const auto heldAt = held.constFind(*id);
      std::array<SqlValue, 25> row;
      try {
        row = unitRowOf(item, workspaceId, *id, *productId, now, heldAt == held.constEnd() ? nullptr : &*heldAt);
      } catch (const MalformedCatalogItem &) {
        ++page.skippedMalformed;
        continue;
      }
      if (const auto moved = travelling.constFind(*id); moved != travelling.constEnd()) {
        row[kUnitBranchColumn] = moved->first;
        row[kUnitDraftColumn] = moved->second;
      }
      rows.push_back(std::move(row));
      ++page.written;
    }
    insertRows(db, kInsertUnits, rows);
    return page;
  });
}

// --- Live stock figures ---

namespace catalog_mirror_detail {
// Sets the server's figure and moves it by the batch's movements not yet sent; counts it newer than every
// page asked for until now. None when the mirror has no such batch.
std::optional<qint64> writeLiveFigure(SqliteDatabase &db, const QString &batchId, qint64 serverQty,
                                      const QString &workspaceId) {
  const std::optional<qint64> figure = db.transaction([&]() -> std::optional<qint64> {
    const qint64 changed =
        db.execute(QStringLiteral("UPDATE batches SET stock_qty = ?, updated_at = ? WHERE id = ?"),
                   std::max<qint64>(serverQty, 0), isoUtcNow(systemClock()), batchId);
    if (changed == 0) return std::nullopt;
    reapplyPendingMovements(db, {batchId}, workspaceId, CatalogPageBasis{}.unsentRowsJson);
    return db.queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId)->at(0).asInt();
  });
  if (figure) {
    LiveFigures &live = liveFigures();
    live.appliedAt.insert(batchId, ++live.sequence);
  }
  return figure;
}
}  // namespace catalog_mirror_detail

std::optional<qint64> applyLiveBatchStock(SqliteDatabase &db, const QString &batchId, qint64 serverQty,
                                          const QString &workspaceId) {
  using namespace catalog_mirror_detail;
  const QStringList inFlight = rowsInFlightForBatch(db, batchId, workspaceId);
  if (inFlight.isEmpty()) return writeLiveFigure(db, batchId, serverQty, workspaceId);
  const std::optional<SqlRow> current = db.queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
  if (!current) return std::nullopt;
  HeldLiveFigure &held = heldLiveFigures()[batchId];
  held.serverQty = serverQty;
  held.workspaceId = workspaceId;
  for (const QString &row : inFlight) {
    if (!held.rows.contains(row)) held.rows.append(row);
  }
  return current->at(0).asInt();
}

qint64 liveBatchStockMark(const QString &batchId) {
  return catalog_mirror_detail::liveFigures().appliedAt.value(batchId, 0);
}

void applyAnsweredStockWrite(SqliteDatabase &db, const QString &batchId, qint64 delta, qint64 markBefore,
                             const QString &now) {
  using namespace catalog_mirror_detail;
  if (liveBatchStockMark(batchId) > markBefore) return;
  const qint64 changed = db.execute(
      QStringLiteral("UPDATE batches SET stock_qty = MAX(stock_qty + ?, 0), updated_at = ? WHERE id = ?"), delta, now,
      batchId);
  if (changed == 0) return;
  LiveFigures &live = liveFigures();
  live.appliedAt.insert(batchId, ++live.sequence);
}

bool applyAnsweredUnitStatus(SqliteDatabase &db, const QString &unitId, const QString &status,
                             const QString &workspaceId, const QString &now) {
  using namespace catalog_mirror_detail;
  const qint64 changed =
      db.execute(QStringLiteral("UPDATE product_units SET status = ?, updated_at = ? WHERE workspace_id = ? AND id = ?"),
                 status, now, workspaceId, unitId);
  if (changed == 0) return false;
  LiveFigures &live = liveFigures();
  live.unitsAppliedAt.insert(unitId, ++live.sequence);
  return true;
}

UnsentBatchStock unsentBatchStock(SqliteDatabase &db, const QString &batchId, const QString &workspaceId) {
  // The rows of the failed set: refused by the server or held for the user, they wait for someone to look.
  // Its columns are the outbox's alone (a movement has no status or error).
  const QString refused = outboxFailedSetCondition();
  const SqlRow row = *db.queryOne(
      QStringLiteral("SELECT COALESCE(SUM(sm.delta), 0), COALESCE(MAX(o.in_flight <> 0), 0), "
                     "COALESCE(SUM(CASE WHEN %1 THEN sm.delta ELSE 0 END), 0) FROM stock_movements sm "
                     "JOIN outbox o ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) "
                     "WHERE sm.batch_id = ? AND o.workspace_id = ? AND o.status <> 'sent'")
          .arg(refused),
      batchId, workspaceId);
  UnsentBatchStock unsent{row.at(0).asInt(), row.at(1).asInt() != 0, row.at(2).asInt(), {}};
  for (const SqlRow &kind : db.query(
           QStringLiteral("SELECT o.kind FROM stock_movements sm JOIN outbox o "
                          "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) "
                          "WHERE sm.batch_id = ? AND o.workspace_id = ? AND o.status <> 'sent' AND %1 "
                          "GROUP BY o.id ORDER BY o.id")
               .arg(refused),
           batchId, workspaceId)) {
    unsent.refusedKinds.append(kind.at(0).asText());
  }
  return unsent;
}

void settleHeldLiveBatchStock(SqliteDatabase &db) {
  using namespace catalog_mirror_detail;
  QHash<QString, HeldLiveFigure> &held = heldLiveFigures();
  for (auto it = held.begin(); it != held.end();) {
    const QString batchId = it.key();
    const HeldLiveFigure figure = it.value();
    if (!rowsInFlightForBatch(db, batchId, figure.workspaceId).isEmpty()) {
      ++it;
      continue;
    }
    it = held.erase(it);
    Json rows = Json::array();
    for (const QString &row : figure.rows) rows.push_back(utf8FromQString(row));
    // A push that did not come back answered leaves open what the server took: the device keeps its own
    // figure until the next pull.
    const qint64 unanswered =
        db.queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE local_id IN (SELECT value FROM json_each(?)) "
                                   "AND status <> 'sent'"),
                    dumpJson(rows))
            ->at(0)
            .asInt();
    if (unanswered == 0) writeLiveFigure(db, batchId, figure.serverQty, figure.workspaceId);
  }
}

// --- Putting back what unsent rows account for ---

int restorePendingReceiptBatches(SqliteDatabase &db, const QString &workspaceId) {
  if (workspaceId.isEmpty()) return 0;
  return db.transaction([&] {
    int restored = 0;
    const QList<SqlRow> missing = db.query(
        QStringLiteral("SELECT DISTINCT sm.batch_id, sm.product_id FROM stock_movements sm JOIN outbox o "
                       "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) WHERE sm.workspace_id = ? "
                       "AND o.workspace_id = ? AND o.status <> 'sent' AND sm.batch_id LIKE 'brl\\_%' ESCAPE '\\' "
                       "AND NOT EXISTS (SELECT 1 FROM batches b WHERE b.id = sm.batch_id) "
                       "AND EXISTS (SELECT 1 FROM products p WHERE p.id = sm.product_id)"),
        workspaceId, workspaceId);
    for (const SqlRow &batch : missing) {
      const QString batchId = batch.at(0).asText();
      const QString productId = batch.at(1).asText();
      // The receipt line the batch was made for: its id is "brl_<product>_<number>", then "@<branch>" and a
      // "#..." that keeps it apart from another branch's.
      std::optional<QString> batchNo;
      std::optional<QString> expiry;
      std::optional<QString> branch;
      for (const SqlRow &line : db.query(
               QStringLiteral("SELECT DISTINCT i.batch_no, i.expiry_date FROM stock_movements m "
                              "JOIN batch_receipts r ON r.workspace_id = m.workspace_id "
                              "AND m.outbox_local_id = 'breceipt-finalize-' || r.local_id "
                              "JOIN batch_receipt_items i ON i.workspace_id = r.workspace_id "
                              "AND i.receipt_local_id = r.local_id AND i.product_id = m.product_id "
                              "WHERE m.workspace_id = ? AND m.batch_id = ?"),
               workspaceId, batchId)) {
        const QString prefix = QStringLiteral("brl_") + productId + QLatin1Char('_') + line.at(0).asText();
        if (!batchId.startsWith(prefix)) continue;
        const QString rest = batchId.mid(prefix.size());
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('@')) && !rest.startsWith(QLatin1Char('#'))) continue;
        batchNo = line.at(0).asText();
        const Json expiryText = utf8FromQString(line.at(1).asText());
        expiry = readCatalogIsoDate(&expiryText);
        if (rest.startsWith(QLatin1Char('@'))) branch = rest.mid(1).section(QLatin1Char('#'), 0, 0);
        break;
      }
      if (!batchNo) {
        // A receiving branch's batch a transfer's receive made, "brl_<product>_<number>@<branch>": its lot
        // and expiry are those of another batch of the same number, once the pull has put that one back.
        const QString prefix = QStringLiteral("brl_") + productId + QLatin1Char('_');
        const QString rest = batchId.mid(prefix.size()).section(QLatin1Char('#'), 0, 0);
        const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
        const bool byTransfer =
            db.queryOne(QStringLiteral("SELECT 1 FROM stock_movements WHERE workspace_id = ? AND batch_id = ? "
                                       "AND outbox_local_id LIKE 'xfer-receive-%' LIMIT 1"),
                        workspaceId, batchId)
                .has_value();
        if (!byTransfer || !batchId.startsWith(prefix) || at <= 0) continue;
        const std::optional<SqlRow> lot =
            db.queryOne(QStringLiteral("SELECT expiry_date FROM batches WHERE product_id = ? AND batch_no = ? LIMIT 1"),
                        productId, rest.left(at));
        if (!lot) continue;
        batchNo = rest.left(at);
        expiry = lot->at(0).asText();
        branch = rest.mid(at + 1);
      }
      if (!batchNo || !expiry) continue;
      db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, branch_id, "
                                "updated_at) VALUES (?, ?, ?, ?, 0, ?, ?)"),
                 batchId, productId, *batchNo, *expiry, branch, isoUtcNow(systemClock()));
      catalog_mirror_detail::reapplyPendingMovements(db, {batchId}, workspaceId, CatalogPageBasis{}.unsentRowsJson);
      ++restored;
    }
    return restored;
  });
}

// --- Resume cursor ---

ProductsResumeCursor readProductsResumeCursor(SqliteDatabase &db) {
  ProductsResumeCursor cursor;
  cursor.watermark =
      std::max<qint64>(0, readTenantCatalogMetaInt(db, QString::fromUtf8(kCatalogProductsWatermarkKey)).value_or(0));
  cursor.cursorId = readTenantCatalogMeta(db, QString::fromUtf8(kCatalogProductsCursorIdKey)).value_or(QString());
  return cursor;
}

namespace catalog_mirror_detail {
void storeResumeCursor(SqliteDatabase &db, qint64 watermark, const QString &cursorId) {
  db.transaction([&] {
    putMeta(db, QString::fromUtf8(kCatalogProductsWatermarkKey), QString::number(watermark));
    putMeta(db, QString::fromUtf8(kCatalogProductsCursorIdKey), cursorId);
  });
}
}  // namespace catalog_mirror_detail

qint64 persistProductsResumeCursor(SqliteDatabase &db, const QString &cursorId, qint64 maxWrittenSec,
                                   qint64 minSkipSec, bool sawSkip) {
  if (sawSkip && minSkipSec > 0) {
    catalog_mirror_detail::storeResumeCursor(db, minSkipSec, QString());
    return minSkipSec;
  }
  if (!sawSkip && maxWrittenSec > 0) {
    catalog_mirror_detail::storeResumeCursor(db, maxWrittenSec, cursorId);
    return maxWrittenSec;
  }
  return readProductsResumeCursor(db).watermark;
}

void ensureEmptyCatalogWatermark(SqliteDatabase &db) {
  if (readProductsResumeCursor(db).watermark >= 1) return;
  catalog_mirror_detail::storeResumeCursor(db, 1, QString());
}

// --- Clearing ---

void clearTenantCatalogRowsOrThrow(SqliteDatabase &db) {
  const QStringList keys = tenantCatalogMetaKeys();
  db.transaction([&] {
    deleteAllProductsAndLots(db);
    // A phone bought in from a walk-in seller exists only here until its row is sent; the unit names its
    // workspace, so it waits there for that workspace's mirror.
    db.execute(QStringLiteral("DELETE FROM product_units WHERE NOT EXISTS (SELECT 1 FROM outbox o "
                              "WHERE o.workspace_id = product_units.workspace_id AND o.kind = 'product_unit.receive' "
                              "AND o.status <> 'sent' AND json_valid(o.payload_json) "
                              "AND json_extract(o.payload_json, '$.product_unit_id') = product_units.id)"));
    SqliteStatement remove = db.prepare(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"));
    for (const QString &key : keys) remove.execute(key);
  });
  // The search's in-memory copy of the catalogue goes with it.
  ProductSearchCache::instance().reset();
  ++catalog_mirror_detail::generationCounter();
  catalog_mirror_detail::liveFigures().appliedAt.clear();
  catalog_mirror_detail::liveFigures().unitsAppliedAt.clear();
  catalog_mirror_detail::heldLiveFigures().clear();
}

void clearTenantCatalogRows(SqliteDatabase &db) {
  try {
    clearTenantCatalogRowsOrThrow(db);
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("auth.signout_purge_failed"));
  }
}

void clearTenantCatalogRows(AppDatabase &db) {
  try {
    clearTenantCatalogRows(db.connection());
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("auth.signout_purge_failed"));
  }
}

bool clearTenantCatalogRowsIfForeign(SqliteDatabase &db, const QString &slug) {
  if (slug.isEmpty()) return false;
  try {
    const QString last = readTenantCatalogMeta(db, QString::fromUtf8(kCatalogLastWorkspaceKey)).value_or(QString());
    if (last.isEmpty() || last == slug) return false;
    clearTenantCatalogRowsOrThrow(db);
    return true;
  } catch (...) {
    return false;
  }
}

bool clearTenantCatalogRowsIfForeign(AppDatabase &db, const QString &slug) {
  try {
    return clearTenantCatalogRowsIfForeign(db.connection(), slug);
  } catch (...) {
    return false;
  }
}

}  // namespace tavro
