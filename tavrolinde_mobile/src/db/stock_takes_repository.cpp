/*
 * Stores stock counts in SQLite and pairs each change a user makes with an outbox row describing
 * it. A count opens as a draft whose lines copy batch quantities, its lines are counted one by
 * one, and it ends finalized or cancelled, after which the draft check turns further changes away.
 * SQL rows become typed values in two converters, and the writing methods reuse the same reads for
 * the draft check, the total and the value they return. Expected refusals come back as
 * StockTakeError values, while a row missing straight after its own write throws StateError. Each
 * writing method reads the clock once, so its rows and its payload carry the same time.
 */
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/branch_server_ids.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace stock_takes_detail {

constexpr const char *kRepository = "StockTakesRepository";

// Both header reads select this one list, and takeFromRow looks the columns up by name, so the
// list and that converter have to change together.
const QString kHeaderColumns = QStringLiteral(
    "workspace_id, local_id, server_id, branch_id, stock_take_no, status, notes, created_by, finalized_by,"
    " total_variance_paisa, created_at, updated_at, finalized_at");

// Gives the word kept in the status column, which list also uses as its filter. The SQL further
// down spells the same words as literals, so a renamed status must change in both places.
QString statusText(StockTakeStatus status) {
  switch (status) {
    case StockTakeStatus::draft: return QStringLiteral("draft");
    case StockTakeStatus::finalized: return QStringLiteral("finalized");
    case StockTakeStatus::cancelled: return QStringLiteral("cancelled");
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, which lets
  // a compiler warn when a new status is added without its word.
  return QStringLiteral("draft");
}

// Converts one header row. The reads whose results are dropped cover columns that StockTake has no
// field for; they go through the same accessors as the columns that are kept.
StockTake takeFromRow(const SqlRow &row) {
  row["workspace_id"].asText();
  for (const char *column : {"server_id", "branch_id", "notes", "created_by", "finalized_by"}) row[column].asOptionalText();
  requiredRowTime(row, "updated_at");
  lenientRowTime(row, "finalized_at");
  StockTake take;
  take.localId = row["local_id"].asText();
  take.stockTakeNo = row["stock_take_no"].asOptionalText();
  const std::optional<QString> status = row["status"].asOptionalText();
  // NULL or an unfamiliar word becomes draft, which editableTake accepts. The SQL in itemsFor
  // compares the stored word itself, so there such a row does not count as a draft.
  take.status = status == QStringLiteral("finalized")   ? StockTakeStatus::finalized
                : status == QStringLiteral("cancelled") ? StockTakeStatus::cancelled
                                                        : StockTakeStatus::draft;
  take.totalVariancePaisa = row["total_variance_paisa"].asOptionalInt().value_or(0);
  take.createdAt = requiredRowTime(row, "created_at");
  return take;
}

// Converts one row of the itemsFor query. The ids and the system quantity come with the line
// itself, while name, batch number, expiry, price and pack data come from LEFT JOINs and are NULL
// when the product or batch row is gone, hence the optional reads.
StockTakeItem itemFromRow(const SqlRow &row) {
  for (const char *column : {"workspace_id", "stock_take_local_id"}) row[column].asText();
  requiredRowTime(row, "created_at");
  requiredRowTime(row, "updated_at");
  StockTakeItem item;
  item.batchId = row["batch_id"].asText();
  item.productId = row["product_id"].asText();
  // This is the query's computed system_qty, which on an open, uncounted line can be the batch's
  // present stock and not the figure stored with the line.
  item.systemQty = row["system_qty"].asInt();
  item.countedQty = row["counted_qty"].asOptionalInt();
  item.variance = row["variance"].asOptionalInt();
  item.productName = row["product_name"].asOptionalText();
  item.batchNo = row["batch_no"].asOptionalText();
  item.expiryDate = lenientRowTime(row, "expiry_date");
  item.unitPriceMinor = row["unit_price_minor"].asOptionalInt();
  item.weighedUnit = weighedUnitFor(row["sold_by"].asOptionalText(), row["weight_uom"].asOptionalText());
  // The rate per kilogram or litre prices a weighed count; the selling price when the product has none.
  const std::optional<qint64> rate = row["price_per_uom_minor"].asOptionalInt();
  // Depends on weighedUnit and the selling price having been set above. With a selling price of
  // 5000 and a rate of 12000, a product sold by the kilogram ends with 12000; with a rate of 0 or
  // NULL, or for a product counted in units, it stays 5000.
  if (item.weighedUnit && rate && *rate > 0) item.unitPriceMinor = rate;
  item.piecesPerPack = sellablePackFactor(row["product_uom"].asOptionalText(), row["product_form"].asOptionalText(),
                                          row["pack_size"].asOptionalInt().value_or(1),
                                          row["uom_hierarchy_json"].asOptionalText());
  return item;
}

// The snapshot's scope: the take's branch, or every batch when it names no real branch.
StockBranchScope takeScope(const std::optional<QString> &branchId) { return StockBranchScope::forBranchId(branchId); }

}  // namespace stock_takes_detail

// A surplus is worth a positive amount and a shortage a negative one. For example, a variance of
// -3 tablets at 1000 for a pack of 10 gives -300, and -250 thousandths at 12000 per kilogram gives
// -3000.
qint64 StockTakeItem::varianceValueMinor() const {
  // The dereferences below rely on this check. A line without a price adds nothing to the total
  // even when its variance is not zero.
  if (!variance || *variance == 0 || !unitPriceMinor) return 0;
  if (!weighedUnit) return looseLineMinor(*unitPriceMinor, piecesPerPack, *variance);
  // The weight is priced as a magnitude and the sign put back afterwards, so a shortage and a
  // surplus of the same size are worth exactly opposite amounts.
  const qint64 worth = weightLineNetMinor(*variance < 0 ? -*variance : *variance, *unitPriceMinor);
  return *variance < 0 ? -worth : worth;
}

// The prefixed form is not what the database holds: the status column has the bare word from
// statusText, so this text must not be used in a query.
QString toString(StockTakeStatus status) {
  return QStringLiteral("StockTakeStatus.") + stock_takes_detail::statusText(status);
}

QString typeName(StockTakeError error) {
  switch (error) {
    case StockTakeError::noBatches: return QStringLiteral("StockTakeNoBatches");
    case StockTakeError::missingPin: return QStringLiteral("StockTakeMissingPin");
    case StockTakeError::notFound: return QStringLiteral("StockTakeNotFound");
    case StockTakeError::notEditable: return QStringLiteral("StockTakeNotEditable");
  }
  return QStringLiteral("StockTakeError");
}

// The clock is kept by reference, so it has to outlive the repository; the database is held by
// shared ownership.
StockTakesRepository::StockTakesRepository(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(clock) {}

SqliteDatabase &StockTakesRepository::db() const { return database_->connection(); }

QList<StockTake> StockTakesRepository::list(std::optional<StockTakeStatus> status, const QString &workspaceId) const {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  // An empty list stands for no filter, so a call without a status gets counts of every status.
  const QStringList statuses = status ? QStringList{statusText(*status)} : QStringList();
  QList<StockTake> takes;
  for (const SqlRow &row : operationHeaderRows(db(), "stock_takes", kHeaderColumns, statuses, workspaceId, kListLimit)) {
    takes.append(takeFromRow(row));
  }
  return takes;
}

std::optional<StockTake> StockTakesRepository::getByLocalId(const QString &localId, const QString &workspaceId) const {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const std::optional<SqlRow> row = operationHeaderRow(db(), "stock_takes", kHeaderColumns, localId, workspaceId);
  if (!row) return std::nullopt;
  return takeFromRow(*row);
}

// Lines outlive their product and batch rows here, because those tables are only left-joined; such
// a line comes back without a name or price. For an uncounted line opened at 40 whose batch now
// holds 37, an open count shows 37, and once the count is closed the line shows the stored 40
// again. SQLite sorts NULL first, so lines without a product name lead the list.
QList<StockTakeItem> StockTakesRepository::itemsFor(const QString &localId, const QString &workspaceId) const {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QList<StockTakeItem> items;
  for (const SqlRow &row : db().query(
           // A line not yet counted on an open count shows what the device holds of its batch now, the figure
           // its count will be set beside; a counted or closed line keeps the figure it was counted against.
           QStringLiteral("SELECT i.workspace_id, i.stock_take_local_id, i.batch_id, i.product_id,"
                          " CASE WHEN i.counted_qty IS NULL AND b.stock_qty IS NOT NULL AND t.status = 'draft'"
                          " THEN b.stock_qty ELSE i.system_qty END AS system_qty,"
                          " i.counted_qty, i.variance, i.notes, i.created_at, i.updated_at, p.name AS product_name,"
                          " p.selling_price_minor AS unit_price_minor, p.sold_by, p.weight_uom, p.price_per_uom_minor,"
                          " p.uom AS product_uom, p.form AS product_form, p.pack_size, p.uom_hierarchy_json,"
                          " b.batch_no, b.expiry_date"
                          " FROM stock_take_items i LEFT JOIN products p ON p.id = i.product_id"
                          " LEFT JOIN batches b ON b.id = i.batch_id"
                          " LEFT JOIN stock_takes t ON t.workspace_id = i.workspace_id AND t.local_id = i.stock_take_local_id"
                          " WHERE i.workspace_id = ? AND i.stock_take_local_id = ?"
                          " ORDER BY p.name ASC, b.expiry_date ASC"),
           workspaceId, localId)) {
    items.append(itemFromRow(row));
  }
  return items;
}

// Reads back a count that the caller has just written. Absence here is a broken assumption and not
// a user-facing refusal, so it throws with the caller's message, after the transaction call has
// already returned.
StockTake StockTakesRepository::reread(const QString &localId, const QString &workspaceId, const char *message) const {
  std::optional<StockTake> take = getByLocalId(localId, workspaceId);
  if (!take) throw StateError(message);
  return *take;
}

// The gate shared by counting, finalizing and cancelling. Draft is the only status that passes,
// which makes finalized and cancelled end states for these methods.
StockTakeResult<StockTake> StockTakesRepository::editableTake(const QString &localId, const QString &workspaceId) const {
  const std::optional<StockTake> take = getByLocalId(localId, workspaceId);
  if (!take) return Err(StockTakeError::notFound);
  if (take->status != StockTakeStatus::draft) return Err(StockTakeError::notEditable);
  return Ok(*take);
}

// Opens a draft with one line for each batch in scope. The batches are read and the empty case
// refused before anything is written, so a refused create leaves no header and no outbox row.
StockTakeResult<StockTake> StockTakesRepository::create(const std::optional<QString> &branchAsPicked,
                                                        const std::optional<QString> &createdBy,
                                                        const QString &workspaceId) {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  // The resolved id, not the one picked, goes into the scope, the header row and the payload, so
  // all three name the same branch. No pick stays no branch.
  const std::optional<QString> branchId =
      branchAsPicked ? std::optional<QString>(branchIdAfterItsCreate(db(), workspaceId, *branchAsPicked)) : std::nullopt;
  const StockBranchScope scope = takeScope(branchId);
  // Batches at zero or below get no line, and updateLineCount cannot add one later. The WHERE
  // condition must stay in front, since the scope contributes only a further AND clause, whose
  // arguments follow in scope.args().
  const QList<SqlRow> snapshot =
      queryWithArgs(db(),
                    QStringLiteral("SELECT id AS batch_id, product_id, stock_qty FROM batches WHERE stock_qty > 0") +
                        scope.andClause() + QStringLiteral(" ORDER BY rowid"),
                    scope.args());
  if (snapshot.isEmpty()) return Err(StockTakeError::noBatches);
  const QString localId = newOperationUuid();
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO stock_takes (workspace_id, local_id, branch_id, status, created_by,"
                                " total_variance_paisa, created_at, updated_at) VALUES (?, ?, ?, 'draft', ?, 0, ?, ?)"),
                 workspaceId, localId, branchId, createdBy, now, now);
    // Filled across all the chunks, so the lines are inserted by several statements but sent in a
    // single payload, in the same order.
    Json items = Json::array();
    // Each pass inserts up to kInsertChunk lines with one statement: 250 batches go in as 0 to 99,
    // 100 to 199 and 200 to 249. A full chunk binds 7 values a line, 700 in all, and SQLite limits
    // the parameters of one statement, so both the chunk size and the number of bound columns
    // count against that limit.
    for (qsizetype start = 0; start < snapshot.size(); start += kInsertChunk) {
      const qsizetype end = std::min<qsizetype>(snapshot.size(), start + kInsertChunk);
      QStringList rows;
      QList<SqlValue> args;
      for (qsizetype i = start; i < end; ++i) {
        const SqlRow &batch = snapshot.at(i);
        // The two literal NULLs are counted_qty and variance, which mark the line as not yet
        // counted. The seven placeholders must match the order of the values appended below and of
        // the column list in the INSERT.
        rows.append(QStringLiteral("(?, ?, ?, ?, ?, NULL, NULL, ?, ?)"));
        args << SqlValue(workspaceId) << SqlValue(localId) << batch["batch_id"] << batch["product_id"]
             << batch["stock_qty"] << SqlValue(now) << SqlValue(now);
        items.push_back(Json{{"batch_id", jsonText(batch["batch_id"].asText())},
                             {"product_id", jsonText(batch["product_id"].asText())},
                             {"system_qty", batch["stock_qty"].asInt()}});
      }
      executeWithArgs(db(),
                      QStringLiteral("INSERT INTO stock_take_items (workspace_id, stock_take_local_id, batch_id, product_id,"
                                     " system_qty, counted_qty, variance, created_at, updated_at) VALUES ") +
                          rows.join(QStringLiteral(", ")),
                      args);
    }
    Json payload = Json::object();
    payload["id"] = jsonText(localId);
    payload["local_id"] = jsonText(localId);
    payload["branch_id"] = jsonText(branchId);
    payload["created_by"] = jsonText(createdBy);
    payload["created_at"] = jsonText(now);
    payload["items"] = std::move(items);
    // Built from the count's own id, so one count always yields the same text here; finalize and
    // cancel do likewise with their own prefixes.
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("stake-create-") + localId,
                             QStringLiteral("stock_take.create"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTakesRepository.create: post-insert read missed"));
}

// Records the count of one line and may be repeated while the count is a draft: a recount
// overwrites the line and queues a further outbox row. A missing count and a batch that has no
// line on it both give notFound.
StockTakeResult<StockTakeItem> StockTakesRepository::updateLineCount(const QString &batchId, qint64 countedQty,
                                                                     const QString &localId,
                                                                     const QString &workspaceId) {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (StockTakeResult<StockTake> take = editableTake(localId, workspaceId); take.isErr()) return Err(take.error());
  // The line is looked up before the transaction: a missing one is an outcome, not a rollback.
  const std::optional<SqlRow> line = db().queryOne(
      QStringLiteral("SELECT i.system_qty, i.product_id, b.stock_qty FROM stock_take_items i"
                     " LEFT JOIN batches b ON b.id = i.batch_id WHERE i.workspace_id = ?"
                     " AND i.stock_take_local_id = ? AND i.batch_id = ? LIMIT 1"),
      workspaceId, localId, batchId);
  if (!line) return Err(StockTakeError::notFound);
  // The shelf is set beside what the device holds of the batch at the moment it is counted, not when the
  // count was opened: the sales and receipts since then, this device's and the other tills' (their live
  // figures), are in that figure, and the server books the difference against the same moment.
  const qint64 systemQty = line->at(2).asOptionalInt().value_or(line->at(0).asInt());
  const QString productId = line->at(1).asText();
  // Negative means fewer on the shelf than recorded. If the count opened at 40, the batch now
  // holds 37 and 35 are counted, the variance is -2 and not -5.
  const qint64 variance = countedQty - systemQty;
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // The three figures are stored together so that variance stays equal to counted_qty minus
    // system_qty. Once counted_qty is set, itemsFor stops showing live stock for this line.
    db().execute(QStringLiteral("UPDATE stock_take_items SET system_qty = ?, counted_qty = ?, variance = ?, notes = NULL,"
                                " updated_at = ? WHERE workspace_id = ? AND stock_take_local_id = ? AND batch_id = ?"),
                 systemQty, countedQty, variance, now, workspaceId, localId, batchId);
    // Counting a line also counts as a change to the whole take, so the header's time moves with
    // it.
    db().execute(QStringLiteral("UPDATE stock_takes SET updated_at = ? WHERE workspace_id = ? AND local_id = ?"), now,
                 workspaceId, localId);
    Json payload = Json::object();
    payload["stock_take_id"] = jsonText(localId);
    payload["local_id"] = jsonText(localId);
    payload["batch_id"] = jsonText(batchId);
    payload["product_id"] = jsonText(productId);
    payload["system_qty"] = systemQty;
    payload["counted_qty"] = countedQty;
    payload["variance"] = variance;
    payload["notes"] = nullptr;
    payload["updated_at"] = jsonText(now);
    // A fresh id for every call keeps two counts of the same line apart; one built from the
    // count's id would be identical for all its lines.
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("stake-update-") + newOperationUuid(),
                             QStringLiteral("stock_take.update_count"), payload, now);
  });
  // The line is read back through itemsFor because its name, price and pack data come from that
  // query's joins, not from the row just updated.
  for (const StockTakeItem &item : itemsFor(localId, workspaceId)) {
    if (item.batchId == batchId) return Ok(item);
  }
  throw StateError("StockTakesRepository.updateLineCount: row vanished");
}

// Closes a draft with the signed worth of its differences. Lines never counted do not block it;
// they have no variance and add 0.
StockTakeResult<StockTake> StockTakesRepository::finalize(const QString &finalizedBy, const QString &localId,
                                                          const QString &managerPin, const QString &workspaceId) {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  // Spaces around the PIN do not count, so " 123 " has length 3 and is refused. This comes before
  // the count is looked up, so a short PIN gives missingPin even for a count that does not exist.
  if (trimText(managerPin).size() < 4) return Err(StockTakeError::missingPin);
  if (StockTakeResult<StockTake> take = editableTake(localId, workspaceId); take.isErr()) return Err(take.error());
  const QString now = isoUtcNow(clock_);
  qint64 totalVariance = 0;
  // Adds values already rounded line by line, so the total agrees with the lines as shown. Signs
  // offset each other: +300 and -500 give -200. The prices are those the products have now, not
  // those at the time of counting.
  for (const StockTakeItem &item : itemsFor(localId, workspaceId)) {
    totalVariance = addMinor(totalVariance, item.varianceValueMinor());
  }
  // Hashes the same trimmed text whose length was checked, together with the finalizing user's id.
  // The payload carries this hash and not the PIN, and repeats that id as manager_user_id, so the
  // two must stay in step.
  const QString pinHash = pinAttestationHash(finalizedBy, trimText(managerPin));
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE stock_takes SET status = 'finalized', finalized_by = ?, finalized_at = ?,"
                                " total_variance_paisa = ?, updated_at = ? WHERE workspace_id = ? AND local_id = ?"),
                 finalizedBy, now, totalVariance, now, workspaceId, localId);
    Json payload = Json::object();
    payload["id"] = jsonText(localId);
    payload["local_id"] = jsonText(localId);
    payload["finalized_by"] = jsonText(finalizedBy);
    payload["finalized_at"] = jsonText(now);
    payload["total_variance_paisa"] = totalVariance;
    payload["manager_pin_hash"] = jsonText(pinHash);
    payload["manager_user_id"] = jsonText(finalizedBy);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("stake-finalize-") + localId,
                             QStringLiteral("stock_take.finalize"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTakesRepository.finalize: post-update read missed"));
}

// Closes a draft without touching its lines, so any counted figures stay readable. Who cancelled
// and why go only into the payload; the local row records just the new status and the time.
StockTakeResult<StockTake> StockTakesRepository::cancel(const QString &cancelledBy, const QString &localId,
                                                        const QString &reason, const QString &workspaceId) {
  using namespace stock_takes_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (StockTakeResult<StockTake> take = editableTake(localId, workspaceId); take.isErr()) return Err(take.error());
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE stock_takes SET status = 'cancelled', updated_at = ?"
                                " WHERE workspace_id = ? AND local_id = ?"),
                 now, workspaceId, localId);
    Json payload = Json::object();
    payload["id"] = jsonText(localId);
    payload["local_id"] = jsonText(localId);
    payload["cancelled_by"] = jsonText(cancelledBy);
    payload["cancelled_at"] = jsonText(now);
    // An empty reason leaves the key out of the payload altogether instead of sending an empty
    // text.
    if (!reason.isEmpty()) payload["reason"] = jsonText(reason);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("stake-cancel-") + localId,
                             QStringLiteral("stock_take.cancel"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTakesRepository.cancel: post-update read missed"));
}

// Throws until the database is ready, so whoever reads this must wait for appDatabaseProvider
// first. The outbox writer is watched but its value dropped, because the repository inserts its
// outbox rows directly and never calls the writer.
const Provider<std::shared_ptr<StockTakesRepository>> stockTakesRepositoryProvider{
    QStringLiteral("stockTakesRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<StockTakesRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) {
        throw StateError(
            "StockTakesRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      (void)ref.watch(outboxWriterProvider);
      return std::make_shared<StockTakesRepository>(std::move(database), *ref.watch(clockProvider));
    }};

// Applies the server's answer to the local row, so unlike the repository's writes it queues no
// outbox row and leaves updated_at alone. An id that matches no count updates nothing and raises
// no error here.
void rememberStockTakeServerNumber(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                                   const QString &serverId, const std::optional<QString> &number) {
  // server_id is always overwritten, but COALESCE keeps the number already stored when the call
  // brings none, so a later answer without a number does not erase an earlier one.
  db.execute(QStringLiteral("UPDATE stock_takes SET server_id = ?, stock_take_no = COALESCE(?, stock_take_no)"
                            " WHERE workspace_id = ? AND local_id = ?"),
             serverId, number ? SqlValue(*number) : SqlValue(), workspaceId, localId);
}

}  // namespace tavro
