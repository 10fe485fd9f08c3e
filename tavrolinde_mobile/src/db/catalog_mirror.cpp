// The catalog mirror's bookkeeping: its sync_meta keys and reads, the products resume cursor, the live stock
// figures, the receipt batches put back, and clearing. Calls into catalog_mirror_pages.cpp and below.
#include "tavrolinde_mobile/src/db/catalog_mirror.h"

#include "tavrolinde_mobile/src/db/catalog_mirror_p.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_search_cache.h"
#include "tavrolinde_mobile/src/db/product_stock_totals.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

#include <algorithm>

namespace tavro {

namespace catalog_mirror_detail {

qint64 &generationCounter() {
  static qint64 generation = 0;
  return generation;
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

void putMeta(SqliteDatabase &db, const QString &key, const QString &value) {
  db.execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES (?, ?)"), key, value);
}

}  // namespace catalog_mirror_detail

QStringList tenantCatalogMetaKeys() {
  return {QString::fromUtf8(kCatalogSyncedAtKey),         QString::fromUtf8(kCatalogProductCountKey),
          QString::fromUtf8(kCatalogBatchCountKey),       QString::fromUtf8(kCatalogLastWorkspaceKey),
          QString::fromUtf8(kCatalogProductsWatermarkKey), QString::fromUtf8(kCatalogProductsCursorIdKey)};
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
