/*
 * Keeps goods receipts on the device and queues each change for the server as an outbox row,
 * written in the same transaction as the local change. A receipt starts as a draft with its lines;
 * while it is a draft a line can be removed, and it can be cancelled or finalized, and finalizing
 * is what adds the goods to the batches' stock. Each of these operations checks everything that
 * can be refused before its transaction starts, then rereads the receipt to return it.
 * createViaGrn() is a separate path that stores no receipt here and only queues a create and a
 * finalize row.
 */
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"

#include <QSet>
#include <QUuid>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/product_actions_repository.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace batch_receipts_detail {

constexpr const char *kRepository = "BatchReceiptsRepository";

// Shared by list() and getByLocalId(), since receiptFromRow() looks the columns up by name and
// needs the same set from both.
const QString kHeaderColumns = QStringLiteral(
    "workspace_id, local_id, server_id, receipt_no, supplier_id, po_local_id, status, notes, created_by,"
    " finalized_by, created_at, updated_at, finalized_at");

// No text, or a text other than these two, reads as a draft, which is the one status that
// removeLine(), cancel() and finalize() accept.
BatchReceiptStatus statusFromText(const std::optional<QString> &text) {
  if (text == QStringLiteral("finalized")) return BatchReceiptStatus::finalized;
  if (text == QStringLiteral("cancelled")) return BatchReceiptStatus::cancelled;
  return BatchReceiptStatus::draft;
}

QString statusText(BatchReceiptStatus status) {
  switch (status) {
    case BatchReceiptStatus::draft: return QStringLiteral("draft");
    case BatchReceiptStatus::finalized: return QStringLiteral("finalized");
    case BatchReceiptStatus::cancelled: return QStringLiteral("cancelled");
  }
  return QStringLiteral("draft");
}

BatchReceipt receiptFromRow(const SqlRow &row) {
  row["workspace_id"].asText();
  row["server_id"].asOptionalText();
  row["notes"].asOptionalText();
  row["finalized_by"].asOptionalText();
  row["finalized_at"].asOptionalText();
  requiredRowTime(row, "updated_at");
  BatchReceipt receipt;
  receipt.localId = row["local_id"].asText();
  receipt.receiptNo = row["receipt_no"].asOptionalText();
  receipt.supplierId = row["supplier_id"].asOptionalText();
  receipt.poLocalId = row["po_local_id"].asOptionalText();
  receipt.status = statusFromText(row["status"].asOptionalText());
  receipt.createdBy = row["created_by"].asOptionalText();
  receipt.createdAt = requiredRowTime(row, "created_at");
  return receipt;
}

// A stored expiry day is midnight UTC of that day; any other text is read as it stands.
QDateTime itemExpiry(const QString &text) {
  // The length alone decides: "2027-03-31" has 10 characters and becomes "2027-03-31T00:00:00Z",
  // while a longer text goes to the parser unchanged.
  const QString trimmed = trimText(text);
  const QString full = trimmed.size() == 10 ? trimmed + QStringLiteral("T00:00:00Z") : text;
  const std::optional<QDateTime> parsed = parseDateTimeText(full);
  // One unreadable line makes the whole of itemsFor() throw, so a receipt is not finalized or sent
  // again with a line silently left out.
  if (!parsed) throw OperationRowFormatError(("batch receipt line expiry is not a date: " + text).toStdString());
  return *parsed;
}

BatchReceiptItem itemFromRow(const SqlRow &row) {
  requiredRowTime(row, "created_at");
  BatchReceiptItem item;
  item.productId = row["product_id"].asText();
  item.batchNo = row["batch_no"].asText();
  item.qtyReceived = row["qty_received"].asInt();
  item.expiryDate = itemExpiry(row["expiry_date"].asText());
  item.costPriceMinor = row["cost_price_minor"].asOptionalInt();
  item.mrpMinor = row["mrp_minor"].asOptionalInt();
  item.vatMinor = row["vat_minor"].asOptionalInt();
  item.discountMinor = row["discount_minor"].asOptionalInt();
  item.notes = row["notes"].asOptionalText();
  item.productName = row["product_name"].asOptionalText();
  return item;
}

// Turns a stored line back into a typed one, so that removeLine() can build the create payload
// again. `units` stays empty, because the stored item has none; toJson() does not send units
// either, so the payload does not depend on them.
BatchReceiptLineInput lineOf(const BatchReceiptItem &item) {
  BatchReceiptLineInput line;
  line.productId = item.productId;
  line.batchNo = item.batchNo;
  line.qtyReceived = item.qtyReceived;
  line.expiryDate = item.expiryDate;
  line.costPriceMinor = item.costPriceMinor;
  line.mrpMinor = item.mrpMinor;
  line.vatMinor = item.vatMinor;
  line.discountMinor = item.discountMinor;
  line.notes = item.notes;
  return line;
}

// "brl_<product>_<batch>", and "@<branch>" after it for a branch: the same batch number received at two
// branches makes two batches. Ids stored in the earlier form without a branch stay as they are; the finalize
// finds a branch's batch by product, number and branch, never by its id.
QString localBatchId(const QString &productId, const QString &batchNo, const std::optional<QString> &branchId) {
  // Product "p1" with batch "B7" gives "brl_p1_B7", and at branch "north" it gives
  // "brl_p1_B7@north".
  QString id = QStringLiteral("brl_") + productId + QLatin1Char('_') + batchNo;
  if (branchId) id += QLatin1Char('@') + *branchId;
  return id;
}

// Counts what is left after trimming, because the hash is made from the trimmed PIN too: " 123 "
// counts as 3 characters and is too short.
bool pinTooShort(const QString &pin) { return trimText(pin).size() < 4; }

BatchReceiptError errorOf(BatchReceiptErrorKind kind) { return BatchReceiptError(kind); }

// Where a finalized line's goods go: an existing batch, or a new one.
struct ReceiptStockTarget {
  // Points into the `items` list of finalize(), which has to outlive the targets and stay
  // unchanged while they are in use.
  const BatchReceiptItem *item = nullptr;
  // Empty means that no batch was found, so the transaction makes a new one.
  std::optional<QString> existingBatchId;
};

}  // namespace batch_receipts_detail

QString toString(BatchReceiptStatus status) {
  return QStringLiteral("BatchReceiptStatus.") + batch_receipts_detail::statusText(status);
}

// Optional amounts are left out when unset, so the server can tell "not given" from a typed 0.
Json BatchReceiptLineInput::toJson() const {
  Json out = Json::object();
  out["product_id"] = jsonText(productId);
  out["batch_no"] = jsonText(batchNo);
  out["qty_received"] = qtyReceived;
  // The same day key that create() stores in the item row, so the device and the server hold the
  // same expiry day.
  out["expiry_date"] = jsonText(dhakaExpiryDayKey(expiryDate));
  if (costPriceMinor) out["cost_price_minor"] = *costPriceMinor;
  if (mrpMinor) out["mrp_minor"] = *mrpMinor;
  if (vatMinor) out["vat_minor"] = *vatMinor;
  if (discountMinor) out["discount_minor"] = *discountMinor;
  // An empty note is left out, just as create() stores it as NULL; a create rebuilt from the
  // stored lines therefore reads the same.
  if (notes && !notes->isEmpty()) out["notes"] = jsonText(*notes);
  return out;
}

// Differs from toJson() in more than the expiry: the cost has another key and is present even when
// unset, and the notes are not sent.
Json BatchReceiptLineInput::toGrnLineJson() const {
  Json out = Json::object();
  out["product_id"] = jsonText(productId);
  out["qty_received"] = qtyReceived;
  out["unit_cost_minor"] = costPriceMinor.value_or(0);
  if (mrpMinor) out["mrp_minor"] = *mrpMinor;
  if (vatMinor) out["vat_minor"] = *vatMinor;
  if (discountMinor) out["discount_minor"] = *discountMinor;
  // A line carries either a batch number with its expiry or a list of units, not both.
  if (!isSerialized()) {
    out["batch_no"] = jsonText(batchNo);
    const qint64 ms = expiryDate.toMSecsSinceEpoch();
    // Rounds down to whole seconds on both sides of 1970. 1999 ms gives 1; -1 ms gives -((1 + 999)
    // / 1000) = -1, where plain division would give 0; -1000 ms gives exactly -1, and -1001 ms
    // gives -2.
    out["expiry_date"] = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  } else {
    Json list = Json::array();
    for (const GrnUnitInput &unit : units) list.push_back(unit.toJson());
    out["units"] = std::move(list);
  }
  return out;
}

QString BatchReceiptError::typeName() const {
  switch (kind_) {
    case BatchReceiptErrorKind::invalidLine: return QStringLiteral("BatchReceiptInvalidLine");
    case BatchReceiptErrorKind::notFound: return QStringLiteral("BatchReceiptNotFound");
    case BatchReceiptErrorKind::notEditable: return QStringLiteral("BatchReceiptNotEditable");
    case BatchReceiptErrorKind::missingPin: return QStringLiteral("BatchReceiptMissingPin");
    case BatchReceiptErrorKind::noLines: return QStringLiteral("BatchReceiptNoLines");
    case BatchReceiptErrorKind::sending: return QStringLiteral("BatchReceiptSending");
  }
  return QStringLiteral("BatchReceiptError");
}

// Stops at the first broken rule, so the order of the checks decides which message is shown. The
// later checks rely on the earlier ones: when the discount is compared, the quantity is at least 1
// and no amount is negative.
std::optional<BatchReceiptError> validateBatchReceiptLine(const BatchReceiptLineInput &line) {
  const auto invalid = [](const char *message) { return BatchReceiptError::invalidLine(QString::fromUtf8(message)); };
  if (trimText(line.productId).isEmpty()) return invalid("Product id is required.");
  if (!line.isSerialized() && trimText(line.batchNo).isEmpty()) return invalid("Batch number is required.");
  if (line.qtyReceived < 1) return invalid("Quantity received must be greater than zero.");
  if (line.costPriceMinor && *line.costPriceMinor < 0) return invalid("Cost price cannot be negative.");
  if (line.mrpMinor && *line.mrpMinor < 0) return invalid("MRP cannot be negative.");
  if (line.vatMinor && *line.vatMinor < 0) return invalid("VAT cannot be negative.");
  if (line.discountMinor && *line.discountMinor < 0) return invalid("Discount cannot be negative.");
  // The discount may use up the whole line but not more. With 10 pieces at 500 and 750 of VAT the
  // cap is 5000 + 750, so 5750 passes and 5751 is refused. Without a cost the goods count as 0,
  // and only the VAT can be discounted.
  if (line.discountMinor) {
    // In 128 bits: a typed quantity times a typed cost must not wrap into a small cap.
    __int128 goods = __int128(line.qtyReceived) * __int128(line.costPriceMinor.value_or(0));
    if (goods < 0) goods = 0;
    const __int128 vat = line.vatMinor && *line.vatMinor > 0 ? *line.vatMinor : 0;
    if (__int128(*line.discountMinor) > goods + vat) {
      return invalid("A line discount cannot exceed that line's own goods plus its own VAT.");
    }
  }
  if (line.isSerialized()) {
    // Three devices need a quantity of exactly 3. A line without units is not serialized and does
    // not reach this check.
    if (line.units.size() != line.qtyReceived) {
      return invalid("Each serialized unit needs one serial/IMEI (count must equal the quantity).");
    }
    for (const GrnUnitInput &unit : line.units) {
      // One of the two numbers is enough; an unset one and one of blanks count alike as missing.
      if (trimText(unit.serialNo.value_or(QString())).isEmpty() && trimText(unit.imei.value_or(QString())).isEmpty()) {
        return invalid("Every unit needs a serial number or IMEI.");
      }
    }
  }
  return std::nullopt;
}

// The writer is only passed on to ProductActionsRepository in finalize(). The outbox rows of this
// class go through insertOperationOutboxRow() on the database's own connection, which lets them
// share a transaction with the local change.
BatchReceiptsRepository::BatchReceiptsRepository(std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<OutboxWriter> writer, const Clock &clock)
    : database_(std::move(database)), writer_(std::move(writer)), clock_(clock) {}

// Fetched anew for each use and not kept, so a call after the database was closed ends in the
// StateError of connection() and not in a dangling reference.
SqliteDatabase &BatchReceiptsRepository::db() const { return database_->connection(); }

QList<BatchReceipt> BatchReceiptsRepository::list(std::optional<BatchReceiptStatus> status,
                                                  const QString &workspaceId) const {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const QStringList statuses = status ? QStringList{statusText(*status)} : QStringList();
  QList<BatchReceipt> receipts;
  for (const SqlRow &row : operationHeaderRows(db(), "batch_receipts", kHeaderColumns, statuses, workspaceId, kListLimit)) {
    receipts.append(receiptFromRow(row));
  }
  return receipts;
}

std::optional<BatchReceipt> BatchReceiptsRepository::getByLocalId(const QString &localId,
                                                                  const QString &workspaceId) const {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const std::optional<SqlRow> row = operationHeaderRow(db(), "batch_receipts", kHeaderColumns, localId, workspaceId);
  if (!row) return std::nullopt;
  return receiptFromRow(*row);
}

// Lines are ordered by product name and then batch number. The name comes from the products table
// at the time of reading, not from the receipt.
QList<BatchReceiptItem> BatchReceiptsRepository::itemsFor(const QString &localId, const QString &workspaceId) const {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QList<BatchReceiptItem> items;
  // The LEFT JOIN keeps a line whose product is not on this device. Its name is then NULL, which
  // SQLite sorts before every other name.
  for (const SqlRow &row : db().query(
           QStringLiteral("SELECT i.workspace_id, i.receipt_local_id, i.product_id, i.batch_no, i.qty_received,"
                          " i.expiry_date, i.cost_price_minor, i.mrp_minor, i.vat_minor, i.discount_minor, i.notes,"
                          " i.created_at, p.name AS product_name FROM batch_receipt_items i"
                          " LEFT JOIN products p ON p.id = i.product_id"
                          " WHERE i.workspace_id = ? AND i.receipt_local_id = ? ORDER BY p.name ASC, i.batch_no ASC"),
           workspaceId, localId)) {
    items.append(itemFromRow(row));
  }
  return items;
}

// Queues the create row, replacing one that still waits. Deleting and inserting have to happen
// together, so callers run this inside their transaction. `timestamp` is when the receipt was made
// and goes into the payload; `now` is the time of the outbox row itself. For a new receipt the two
// are equal, after a removed line they differ.
void BatchReceiptsRepository::enqueueCreate(const QString &timestamp, const std::optional<QString> &createdBy,
                                            const QList<BatchReceiptLineInput> &lines,
                                            const std::optional<QString> &poLocalId, const QString &localId,
                                            const std::optional<QString> &supplierId, const QString &workspaceId,
                                            const QString &now) {
  // Built from the receipt's id, so removeLine() can find this row again without storing a link to
  // it.
  const QString rowId = QStringLiteral("breceipt-create-") + localId;
  // Only a pending row is replaced. Without this a removed line would leave two creates for one
  // receipt in the queue, the older one still holding the line.
  db().execute(QStringLiteral("DELETE FROM outbox WHERE workspace_id = ? AND local_id = ?"
                              " AND kind = 'batch_receipt.create' AND status = 'pending'"),
               workspaceId, rowId);
  Json payload = Json::object();
  payload["local_id"] = jsonText(localId);
  if (supplierId) payload["supplier_id"] = jsonText(*supplierId);
  if (poLocalId) payload["po_local_id"] = jsonText(*poLocalId);
  payload["created_by"] = jsonText(createdBy);
  payload["created_at"] = jsonText(timestamp);
  Json items = Json::array();
  for (const BatchReceiptLineInput &line : lines) items.push_back(line.toJson());
  payload["items"] = std::move(items);
  insertOperationOutboxRow(db(), workspaceId, rowId, QStringLiteral("batch_receipt.create"), payload, now);
}

// Used after a committed write, when the row has to exist. A miss is therefore a broken program
// state and is thrown as a StateError that names the operation, not returned as an error for the
// screen.
BatchReceipt BatchReceiptsRepository::reread(const QString &localId, const QString &workspaceId,
                                             const char *operation) const {
  std::optional<BatchReceipt> receipt = getByLocalId(localId, workspaceId);
  if (!receipt) throw StateError(QStringLiteral("BatchReceiptsRepository.%1").arg(QString::fromUtf8(operation)));
  return *receipt;
}

// Validates all lines before it writes, so a refused line leaves neither a receipt nor an outbox
// row. An empty list is accepted and makes a draft without lines, which finalize() refuses until
// it has some.
BatchReceiptResult<BatchReceipt> BatchReceiptsRepository::create(const std::optional<QString> &createdBy,
                                                                 const QList<BatchReceiptLineInput> &lines,
                                                                 const std::optional<QString> &supplierId,
                                                                 const QString &workspaceId) {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QSet<std::pair<QString, QString>> seen;
  for (const BatchReceiptLineInput &line : lines) {
    if (std::optional<BatchReceiptError> error = validateBatchReceiptLine(line)) return Err(*error);
    // One stored line per product and batch number: a repeat would be stored once but sent twice.
    const std::pair<QString, QString> key{line.productId, line.batchNo};
    // The pair is compared for serialized lines as well, whose batch number is empty: two such
    // lines of one product clash, so one line has to carry all devices of that product.
    if (seen.contains(key)) {
      return Err(BatchReceiptError::invalidLine(
          QStringLiteral("Batch %1 of product %2 is listed twice.").arg(line.batchNo, line.productId)));
    }
    seen.insert(key);
  }
  const QString localId = newOperationUuid();
  const QString now = isoUtcNow(clock_);
  // Header, lines and create row are committed together, so a draft cannot be left on the device
  // without the row that tells the server about it.
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO batch_receipts (workspace_id, local_id, supplier_id, po_local_id, status,"
                                " created_by, created_at, updated_at) VALUES (?, ?, ?, NULL, 'draft', ?, ?, ?)"),
                 workspaceId, localId, supplierId, createdBy, now, now);
    // Prepared once and run for each line, so the statement is parsed a single time.
    SqliteStatement insert = db().prepare(QStringLiteral(
        "INSERT OR REPLACE INTO batch_receipt_items (workspace_id, receipt_local_id, product_id, batch_no, qty_received,"
        " expiry_date, cost_price_minor, mrp_minor, vat_minor, discount_minor, notes, created_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const BatchReceiptLineInput &line : lines) {
      const std::optional<QString> notes = line.notes && !line.notes->isEmpty() ? line.notes : std::nullopt;
      insert.execute(workspaceId, localId, line.productId, line.batchNo, line.qtyReceived,
                     dhakaExpiryDayKey(line.expiryDate), line.costPriceMinor, line.mrpMinor, line.vatMinor,
                     line.discountMinor, notes, now);
    }
    // The payload is made from the lines as typed, not from the stored rows. The purchase order is
    // none here, matching the NULL in the header.
    enqueueCreate(now, createdBy, lines, std::nullopt, localId, supplierId, workspaceId, now);
  });
  return Ok(reread(localId, workspaceId, "create: post-insert read missed"));
}

// Rewrites the waiting create row without the line, so the server first hears of the receipt in
// its edited form. That works only while the server cannot have the receipt yet, which the checks
// on the create row establish. All four parameters are texts, so the compiler will not notice two
// of them being swapped.
BatchReceiptResult<BatchReceipt> BatchReceiptsRepository::removeLine(const QString &batchNo, const QString &localId,
                                                                     const QString &productId,
                                                                     const QString &workspaceId) {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const std::optional<BatchReceipt> receipt = getByLocalId(localId, workspaceId);
  if (!receipt) return Err(errorOf(BatchReceiptErrorKind::notFound));
  if (receipt->status != BatchReceiptStatus::draft) return Err(errorOf(BatchReceiptErrorKind::notEditable));
  // After the create row went, a second create would reach a server that already keeps the line; while it is
  // being pushed, the server may be taking it with the line. A push that carried it and came back without an
  // answer the server gave (a dropped connection, a body that was not its answer) may have reached it too:
  // the server answers a create under the same key from what it kept, so a rewritten create would never take
  // the line off. Refusals by status ("http_...", "..._auth_...") left the server without it.
  const std::optional<SqlRow> createRow =
      db().queryOne(QStringLiteral("SELECT in_flight, last_error IS NOT NULL AND last_error NOT LIKE 'http\\_%' ESCAPE '\\'"
                                   " AND last_error NOT LIKE 'operator\\_auth\\_%' ESCAPE '\\'"
                                   " AND last_error NOT LIKE 'device\\_auth\\_%' ESCAPE '\\' FROM outbox"
                                   " WHERE workspace_id = ? AND local_id = ?"
                                   " AND kind = 'batch_receipt.create' AND status = 'pending' LIMIT 1"),
                    workspaceId, QStringLiteral("breceipt-create-") + localId);
  // No pending row means that the create has left the queue, so there is nothing left to rewrite.
  if (!createRow) return Err(errorOf(BatchReceiptErrorKind::notEditable));
  // Answered with a kind of its own because it passes: once the push is answered, the same edit
  // may be accepted.
  if (createRow->at(0).asInt() != 0) return Err(errorOf(BatchReceiptErrorKind::sending));
  // The second column is 1 when the last push ended without a clear refusal. A row not yet tried
  // has a NULL error and gives 0, so it can be edited; "http_422" gives 0 too; "timeout" gives 1
  // and blocks the edit. The backslash makes the underscore match itself, as LIKE would otherwise
  // take it for any one character.
  if (createRow->at(1).asInt() != 0) return Err(errorOf(BatchReceiptErrorKind::notEditable));
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // A line that does not exist deletes nothing; the call still queues the create again and
    // returns the receipt.
    db().execute(QStringLiteral("DELETE FROM batch_receipt_items WHERE workspace_id = ? AND receipt_local_id = ?"
                                " AND product_id = ? AND batch_no = ?"),
                 workspaceId, localId, productId, batchNo);
    db().execute(QStringLiteral("UPDATE batch_receipts SET updated_at = ? WHERE workspace_id = ? AND local_id = ?"), now,
                 workspaceId, localId);
    QList<BatchReceiptLineInput> lines;
    // Reads on the same connection within the transaction, so the deleted line is already gone
    // from this list. When it was the last one, the create goes out with an empty list of items
    // and the draft stays.
    for (const BatchReceiptItem &item : itemsFor(localId, workspaceId)) lines.append(lineOf(item));
    // Keeps the receipt's first creation time, maker and supplier; only the outbox row gets the
    // time of this edit.
    enqueueCreate(isoUtcTimestamp(receipt->createdAt), receipt->createdBy, lines, receipt->poLocalId, localId,
                  receipt->supplierId, workspaceId, now);
  });
  return Ok(reread(localId, workspaceId, "removeLine: post-update read missed"));
}

// Leaves batches and movements alone, because a draft has not added any goods yet. The lines stay
// stored under the cancelled receipt.
BatchReceiptResult<BatchReceipt> BatchReceiptsRepository::cancel(const QString &actingUserId, const QString &localId,
                                                                 const QString &reason, const QString &workspaceId) {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const std::optional<BatchReceipt> receipt = getByLocalId(localId, workspaceId);
  if (!receipt) return Err(errorOf(BatchReceiptErrorKind::notFound));
  if (receipt->status != BatchReceiptStatus::draft) return Err(errorOf(BatchReceiptErrorKind::notEditable));
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE batch_receipts SET status = 'cancelled', updated_at = ?"
                                " WHERE workspace_id = ? AND local_id = ?"),
                 now, workspaceId, localId);
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["cancelled_by"] = jsonText(actingUserId);
    payload["cancelled_at"] = jsonText(now);
    if (!reason.isEmpty()) payload["reason"] = jsonText(reason);
    // A row of its own beside the create row, which is left as it is.
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("breceipt-cancel-") + localId,
                             QStringLiteral("batch_receipt.cancel"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "cancel: post-update read missed"));
}

// Works in three stages: it picks a batch for each line and refuses what does not fit, then writes
// stock, movements, status and outbox row in one transaction, and last confirms the received MRPs.
// Only a draft gets through, so a second call cannot add the same goods again.
BatchReceiptResult<BatchReceipt> BatchReceiptsRepository::finalize(const QString &actingUserId, const QString &localId,
                                                                   const QString &managerPin,
                                                                   const QString &workspaceId,
                                                                   const std::optional<BranchContext> &branch) {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (pinTooShort(managerPin)) return Err(errorOf(BatchReceiptErrorKind::missingPin));
  const std::optional<BatchReceipt> receipt = getByLocalId(localId, workspaceId);
  if (!receipt) return Err(errorOf(BatchReceiptErrorKind::notFound));
  if (receipt->status != BatchReceiptStatus::draft) return Err(errorOf(BatchReceiptErrorKind::notEditable));
  const QList<BatchReceiptItem> items = itemsFor(localId, workspaceId);
  if (items.isEmpty()) return Err(errorOf(BatchReceiptErrorKind::noLines));

  // Where each line's goods go, decided before anything is written: the batch of that product and number the
  // receiving branch sees (its own before one of no branch), whatever its id.
  const StockBranchScope scope = StockBranchScope::forBranchContext(branch);
  QList<ReceiptStockTarget> targets;
  for (const BatchReceiptItem &item : items) {
    // A product unknown to this device gets no stock here, but the receipt is finalized all the
    // same: the payload names the receipt and not its lines.
    if (!db().queryOne(QStringLiteral("SELECT 1 FROM products WHERE id = ? LIMIT 1"), item.productId)) continue;
    // The order has to follow the placeholders: product and batch number first, then the arguments
    // of the scope's clause, which is appended after them.
    QList<SqlValue> args{SqlValue(item.productId), SqlValue(item.batchNo)};
    args.append(scope.args());
    // "branch_id IS NULL" is 0 for a batch with a branch and 1 for one without, so the branch's
    // own batch sorts first. The id settles ties, so the same batch is picked each time.
    const QList<SqlRow> found = queryWithArgs(
        db(),
        QStringLiteral("SELECT id, expiry_date FROM batches WHERE product_id = ? AND batch_no = ?") +
            scope.andClause() + QStringLiteral(" ORDER BY branch_id IS NULL, id LIMIT 1"),
        args);
    ReceiptStockTarget target;
    target.item = &item;
    if (!found.isEmpty()) {
      const QString storedDay = found.first()["expiry_date"].asText();
      const QString lineDay = dhakaExpiryDayKey(item.expiryDate);
      // One batch has one expiry. If it is stored with "2027-01-31" and the line says
      // "2027-02-28", adding the goods would give them the wrong date, so the whole receipt is
      // refused while nothing has been written.
      if (storedDay != lineDay) {
        return Err(BatchReceiptError::invalidLine(
            QStringLiteral("Batch %1 is stored with expiry %2, but this receipt says %3.")
                .arg(item.batchNo, storedDay, lineDay)));
      }
      target.existingBatchId = found.first()["id"].asText();
    }
    targets.append(target);
  }

  // Only this hash goes into the payload, not the PIN. It is made from the trimmed text, the same
  // form whose length was checked above.
  const QString pinHash = pinAttestationHash(actingUserId, trimText(managerPin));
  const QString now = isoUtcNow(clock_);
  // Named before the transaction because each stock movement refers to this row, although the row
  // itself is inserted last.
  const QString finalizeRowId = QStringLiteral("breceipt-finalize-") + localId;
  // All or nothing: if a later statement fails, the stock already added is rolled back and the
  // receipt is still a draft, so finalizing again does not count the goods twice.
  db().transaction([&] {
    for (const ReceiptStockTarget &target : targets) {
      const BatchReceiptItem &item = *target.item;
      QString batchId;
      if (target.existingBatchId) {
        batchId = *target.existingBatchId;
        // Adds to the stock in SQL and does not write back a figure read earlier: 12 in the batch
        // and 30 received make 42.
        db().execute(QStringLiteral("UPDATE batches SET stock_qty = stock_qty + ?, updated_at = ? WHERE id = ?"),
                     item.qtyReceived, now, batchId);
      } else {
        batchId = localBatchId(item.productId, item.batchNo, scope.branchId());
        // A batch number that itself ends in "@<branch>" could meet another branch's id: never reuse one.
        if (db().queryOne(QStringLiteral("SELECT 1 FROM batches WHERE id = ?"), batchId)) {
          batchId += QLatin1Char('#') + newOperationUuid();
        }
        // The new batch starts with the received quantity as its stock and belongs to the
        // receiving branch, or to none when no branch applies.
        db().execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, is_recalled,"
                                    " is_sample, is_cold_chain, branch_id, updated_at)"
                                    " VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, ?)"),
                     batchId, item.productId, item.batchNo, dhakaExpiryDayKey(item.expiryDate), item.qtyReceived,
                     scope.branchId(), now);
      }
      // The goods as a movement of the batch they went into: until the finalize row is sent, a pulled figure
      // of that batch (or of the server batch that takes its place) gets them again.
      db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta,"
                                  " reason, sale_local_id, created_at, outbox_local_id)"
                                  " VALUES (?, ?, ?, ?, ?, 'receipt', NULL, ?, ?)"),
                   workspaceId, newOperationUuid(), batchId, item.productId, item.qtyReceived, now, finalizeRowId);
    }
    db().execute(QStringLiteral("UPDATE batch_receipts SET status = 'finalized', finalized_by = ?, finalized_at = ?,"
                                " updated_at = ? WHERE workspace_id = ? AND local_id = ?"),
                 actingUserId, now, now, workspaceId, localId);
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["finalized_by"] = jsonText(actingUserId);
    payload["finalized_at"] = jsonText(now);
    // The hash was made with the acting user's id, so manager_user_id has to name that same user
    // for the two to match.
    payload["manager_pin_hash"] = jsonText(pinHash);
    payload["manager_user_id"] = jsonText(actingUserId);
    // The branch the goods were taken in at: the draft went to the server before a branch was chosen, and
    // without it the server books the receipt at its default branch while the device holds it here.
    if (scope.branchId()) payload["branch_id"] = jsonText(*scope.branchId());
    insertOperationOutboxRow(db(), workspaceId, finalizeRowId, QStringLiteral("batch_receipt.finalize"), payload, now);
  });

  // Each product's received MRP, the last line's winning; a failed confirmation never fails the finalize.
  QStringList order;
  // A QHash has no fixed order, so `order` remembers when each product first appeared. Lines of A
  // at 100, B at 50 and A at 120 confirm A with 120 and then B with 50.
  QHash<QString, qint64> mrps;
  for (const BatchReceiptItem &item : items) {
    // A line without an MRP, or with 0, is passed over and so does not replace an amount from an
    // earlier line.
    if (!item.mrpMinor || *item.mrpMinor <= 0) continue;
    if (!mrps.contains(item.productId)) order.append(item.productId);
    mrps.insert(item.productId, *item.mrpMinor);
  }
  // Runs after the commit, so a confirmation that fails cannot undo the stock or the finalized
  // status.
  ProductActionsRepository actions(database_, writer_, clock_);
  for (const QString &productId : order) {
    // A returned error is dropped as well as a thrown one, and the loop goes on with the next
    // product.
    try {
      (void)actions.confirmPackMrp(actingUserId, mrps.value(productId), productId, workspaceId);
    } catch (...) {
    }
  }
  return Ok(reread(localId, workspaceId, "finalize: post-update read missed"));
}

// Receives goods in one step, with no draft in between. It writes no receipt, batch or movement on
// the device, so the stock shown here does not change through this call; the two queued rows carry
// everything. Returns the id under which both rows name the receipt.
BatchReceiptResult<QString> BatchReceiptsRepository::createViaGrn(const QString &branchId, const QString &actingUserId,
                                                                  const QList<BatchReceiptLineInput> &lines,
                                                                  const QString &managerPin, const QString &supplierId,
                                                                  const QString &workspaceId) {
  using namespace batch_receipts_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (trimText(supplierId).isEmpty()) return Err(BatchReceiptError::invalidLine(QStringLiteral("Supplier is required.")));
  if (trimText(branchId).isEmpty()) return Err(BatchReceiptError::invalidLine(QStringLiteral("Branch is required.")));
  if (lines.isEmpty()) return Err(errorOf(BatchReceiptErrorKind::noLines));
  if (pinTooShort(managerPin)) return Err(errorOf(BatchReceiptErrorKind::missingPin));
  // All lines are checked before the id is made and anything is queued, so one bad line refuses
  // the whole receipt.
  for (const BatchReceiptLineInput &line : lines) {
    if (std::optional<BatchReceiptError> error = validateBatchReceiptLine(line)) return Err(*error);
  }
  const QString pinHash = pinAttestationHash(actingUserId, trimText(managerPin));
  // Id128 writes the UUID as 32 hex digits without braces or dashes, so the id is "grn_" and those
  // digits.
  const QString grnId = QStringLiteral("grn_") + QUuid::createUuid().toString(QUuid::Id128);
  const QString now = isoUtcNow(clock_);
  // Both rows are committed together, the create first, so a finalize cannot be left in the queue
  // without the create it refers to.
  db().transaction([&] {
    Json create = Json::object();
    create["id"] = jsonText(grnId);
    create["supplier_id"] = jsonText(supplierId);
    create["branch_id"] = jsonText(branchId);
    Json grnLines = Json::array();
    for (const BatchReceiptLineInput &line : lines) grnLines.push_back(line.toGrnLineJson());
    create["lines"] = std::move(grnLines);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("grn-create-") + grnId, QStringLiteral("grn.create"),
                             create, now);
    // Takes the id from the create row above and the same `now`, so the two rows agree on the
    // receipt and carry one time.
    GoodsReceiptFinalizeInput finalize;
    finalize.grnId = grnId;
    finalize.managerPinHash = pinHash;
    finalize.actorId = actingUserId;
    finalize.finalizedAt = now;
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("grn-finalize-") + grnId, QStringLiteral("grn.finalize"),
                             finalize.toJson(), now);
  });
  return Ok(grnId);
}

const Provider<std::shared_ptr<BatchReceiptsRepository>> batchReceiptsRepositoryProvider{
    QStringLiteral("batchReceiptsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<BatchReceiptsRepository> {
      // Watched, not just read, so the repository is built again when the database provider's
      // value changes and does not hold on to a closed database.
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // Covers loading, a failed opening and a closed database alike. Throwing here keeps a
      // repository without a database from being made, which would otherwise fail only at its
      // first statement.
      if (!database) {
        throw StateError(
            "BatchReceiptsRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      std::shared_ptr<OutboxWriter> writer = ref.watch(outboxWriterProvider);
      return std::make_shared<BatchReceiptsRepository>(std::move(database), std::move(writer), *ref.watch(clockProvider));
    }};

}  // namespace tavro
