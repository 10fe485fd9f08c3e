// Writing the server's pages of products, batches and serialized units into the mirror, with what a page is
// written against. Calls into catalog_mirror_rows.cpp for the items' rows.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tavrolinde_mobile/src/db/catalog_mirror_p.h"

#include "tavrolinde_mobile/src/db/json_id_rename.h"
#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <array>
#include <coroutine>
#include <utility>
#include <vector>

namespace tavro {

namespace catalog_mirror_detail {

LiveFigures &liveFigures() {
  static LiveFigures figures;
  return figures;
}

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

// Whether (second, id) is greater than the pair held: second first, then id as text.
bool isGreaterPair(qint64 second, const QString &id, qint64 heldSecond, const QString &heldId) {
  if (second != heldSecond) return second > heldSecond;
  return id > heldId;
}

// ---- batches ----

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

// Hands the rest of the coroutine to the event loop, so other work runs between two chunks.
struct YieldToEventLoop {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    QTimer::singleShot(0, [handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace catalog_mirror_detail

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

}  // namespace tavro
