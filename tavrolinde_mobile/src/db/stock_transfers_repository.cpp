#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/branch_server_ids.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/stock_transfers_client.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace stock_transfers_detail {

constexpr const char *kRepository = "StockTransfersRepository";

const QString kHeaderColumns = QStringLiteral(
    "workspace_id, local_id, server_id, transfer_no, from_branch_id, to_branch_id, status, notes, created_by, sent_by,"
    " received_by, created_at, updated_at, sent_at, received_at");

QString statusText(StockTransferStatus status) {
  switch (status) {
    case StockTransferStatus::draft: return QStringLiteral("draft");
    case StockTransferStatus::sent: return QStringLiteral("sent");
    case StockTransferStatus::received: return QStringLiteral("received");
    case StockTransferStatus::cancelled: return QStringLiteral("cancelled");
  }
  return QStringLiteral("draft");
}

StockTransfer transferFromRow(const SqlRow &row) {
  row["workspace_id"].asText();
  for (const char *column : {"server_id", "created_by", "sent_by", "received_by"}) row[column].asOptionalText();
  requiredRowTime(row, "updated_at");
  lenientRowTime(row, "sent_at");
  lenientRowTime(row, "received_at");
  StockTransfer transfer;
  transfer.localId = row["local_id"].asText();
  transfer.transferNo = row["transfer_no"].asOptionalText();
  transfer.fromBranchId = row["from_branch_id"].asText();
  transfer.toBranchId = row["to_branch_id"].asText();
  const std::optional<QString> status = row["status"].asOptionalText();
  transfer.status = status == QStringLiteral("sent") ? StockTransferStatus::sent
                    : status == QStringLiteral("received") || status == QStringLiteral("finalized")
                        ? StockTransferStatus::received
                    : status == QStringLiteral("cancelled") ? StockTransferStatus::cancelled
                                                            : StockTransferStatus::draft;
  transfer.notes = row["notes"].asOptionalText();
  transfer.createdAt = requiredRowTime(row, "created_at");
  return transfer;
}

StockTransferItem itemFromRow(const SqlRow &row) {
  for (const char *column : {"workspace_id", "transfer_local_id"}) row[column].asText();
  row["notes"].asOptionalText();
  row["unit_price_minor"].asOptionalInt();
  requiredRowTime(row, "created_at");
  StockTransferItem item;
  item.batchId = row["batch_id"].asText();
  item.productId = row["product_id"].asText();
  item.qty = row["qty"].asInt();
  item.productName = row["product_name"].asOptionalText();
  item.batchNo = row["batch_no"].asOptionalText();
  item.expiryDate = lenientRowTime(row, "expiry_date");
  item.availableQty = row["available_qty"].asOptionalInt();
  item.weighedUnit = weighedUnitFor(row["sold_by"].asOptionalText(), row["weight_uom"].asOptionalText());
  return item;
}

StockTransferUnitItem unitItemFromRow(const SqlRow &row) {
  for (const char *column : {"workspace_id", "transfer_local_id"}) row[column].asText();
  row["branch_id"].asOptionalText();
  row["status"].asOptionalText();
  row["is_draft"].asOptionalInt();
  requiredRowTime(row, "created_at");
  StockTransferUnitItem unit;
  unit.unitId = row["unit_id"].asText();
  unit.productId = row["product_id"].asText();
  unit.productName = row["product_name"].asOptionalText();
  unit.serialNo = row["serial_no"].asOptionalText();
  unit.imei = row["imei"].asOptionalText();
  unit.variantLabel = row["variant_label"].asOptionalText();
  unit.conditionGrade = row["condition_grade"].asOptionalText();
  return unit;
}

StockTransferError errorOf(StockTransferErrorKind kind) {
  StockTransferError error;
  error.kind = kind;
  return error;
}

// The manager fields of receive and cancel.
std::optional<StockTransferError> missingManager(const QString &pinHash, const QString &managerUserId) {
  if (trimText(pinHash).isEmpty()) return errorOf(StockTransferErrorKind::actionMissingPin);
  if (trimText(managerUserId).isEmpty()) return errorOf(StockTransferErrorKind::actionMissingActor);
  return std::nullopt;
}

void addReason(Json &payload, const std::optional<QString> &reason) {
  if (!reason) return;
  const QString trimmed = trimText(*reason);
  if (!trimmed.isEmpty()) payload["reason"] = jsonText(trimmed);
}

// The destination branch's batch of the lot a transfer line sends: the server's when the device holds one,
// else one the device made for an earlier arrival. With `make`, a missing one is made empty, named as a
// receipt batch is ("brl_<product>_<number>@<branch>"), so that the server's batch of the lot at that branch
// takes its place at a pull as it takes a receipt batch's. None when the line's own batch is gone.
std::optional<QString> arrivalBatchOf(SqliteDatabase &db, const QString &sourceBatchId, const QString &toBranchId,
                                      const QString &now, bool make) {
  const std::optional<SqlRow> source =
      db.queryOne(QStringLiteral("SELECT product_id, batch_no FROM batches WHERE id = ? LIMIT 1"), sourceBatchId);
  if (!source) return std::nullopt;
  const QString productId = source->at(0).asText();
  const QString batchNo = source->at(1).asText();
  if (const std::optional<SqlRow> there = db.queryOne(
          QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND batch_no = ? AND branch_id = ? AND id <> ?"
                         " ORDER BY id LIKE 'brl%', id LIMIT 1"),
          productId, batchNo, toBranchId, sourceBatchId)) {
    return there->at(0).asText();
  }
  if (!make) return std::nullopt;
  QString id = QStringLiteral("brl_") + productId + QLatin1Char('_') + batchNo + QLatin1Char('@') + toBranchId;
  if (db.queryOne(QStringLiteral("SELECT 1 FROM batches WHERE id = ?"), id)) id += QLatin1Char('#') + newOperationUuid();
  db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, is_recalled,"
                            " is_sample, is_cold_chain, is_no_expiry, branch_id, updated_at)"
                            " SELECT ?, product_id, batch_no, expiry_date, 0, cost_minor, 0, 0, is_cold_chain, is_no_expiry, ?, ?"
                            " FROM batches WHERE id = ?"),
             id, toBranchId, now, sourceBatchId);
  return id;
}

}  // namespace stock_transfers_detail

QString toString(StockTransferStatus status) {
  return QStringLiteral("StockTransferStatus.") + stock_transfers_detail::statusText(status);
}

QString toString(StockTransferComplianceReason reason) {
  switch (reason) {
    case StockTransferComplianceReason::recalled: return QStringLiteral("StockTransferComplianceReason.recalled");
    case StockTransferComplianceReason::sample: return QStringLiteral("StockTransferComplianceReason.sample");
    case StockTransferComplianceReason::expired: return QStringLiteral("StockTransferComplianceReason.expired");
  }
  return QString();
}

QString StockTransferUnitItem::identityLabel() const {
  if (imei && !imei->isEmpty()) return *imei;
  if (serialNo && !serialNo->isEmpty()) return *serialNo;
  return unitId;
}

QString StockTransferError::typeName() const {
  switch (kind) {
    case StockTransferErrorKind::complianceBlocked: return QStringLiteral("StockTransferComplianceBlocked");
    case StockTransferErrorKind::insufficientStock: return QStringLiteral("StockTransferInsufficientStock");
    case StockTransferErrorKind::sameBranch: return QStringLiteral("StockTransferSameBranch");
    case StockTransferErrorKind::noItems: return QStringLiteral("StockTransferNoItems");
    case StockTransferErrorKind::actionMissingActor: return QStringLiteral("StockTransferActionMissingActor");
    case StockTransferErrorKind::actionMissingPin: return QStringLiteral("StockTransferActionMissingPin");
    case StockTransferErrorKind::missingPin: return QStringLiteral("StockTransferMissingPin");
    case StockTransferErrorKind::notSent: return QStringLiteral("StockTransferNotSent");
    case StockTransferErrorKind::notDraft: return QStringLiteral("StockTransferNotDraft");
    case StockTransferErrorKind::notEditable: return QStringLiteral("StockTransferNotEditable");
    case StockTransferErrorKind::notFound: return QStringLiteral("StockTransferNotFound");
    case StockTransferErrorKind::unitUnavailable: return QStringLiteral("StockTransferUnitUnavailable");
  }
  return QStringLiteral("StockTransferError");
}

StockTransfersRepository::StockTransfersRepository(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(clock) {}

SqliteDatabase &StockTransfersRepository::db() const { return database_->connection(); }

QList<StockTransfer> StockTransfersRepository::list(std::optional<StockTransferStatus> status,
                                                    const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QStringList statuses;
  if (status == StockTransferStatus::received) {
    // Rows stored "finalized" read as received, so the filter finds them too.
    statuses = {QStringLiteral("received"), QStringLiteral("finalized")};
  } else if (status) {
    statuses = {statusText(*status)};
  }
  QList<StockTransfer> transfers;
  for (const SqlRow &row : operationHeaderRows(db(), "stock_transfers", kHeaderColumns, statuses, workspaceId, kListLimit)) {
    transfers.append(transferFromRow(row));
  }
  return transfers;
}

std::optional<StockTransfer> StockTransfersRepository::getByLocalId(const QString &localId,
                                                                    const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const std::optional<SqlRow> row = operationHeaderRow(db(), "stock_transfers", kHeaderColumns, localId, workspaceId);
  if (!row) return std::nullopt;
  return transferFromRow(*row);
}

QList<StockTransferItem> StockTransfersRepository::itemsFor(const QString &localId, const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QList<StockTransferItem> items;
  for (const SqlRow &row : db().query(
           QStringLiteral("SELECT i.workspace_id, i.transfer_local_id, i.batch_id, i.product_id, i.qty, i.notes,"
                          " i.created_at, p.name AS product_name, p.selling_price_minor AS unit_price_minor, p.sold_by,"
                          " p.weight_uom, b.batch_no, b.expiry_date, b.stock_qty AS available_qty FROM stock_transfer_items i"
                          " LEFT JOIN products p ON p.id = i.product_id LEFT JOIN batches b ON b.id = i.batch_id"
                          " WHERE i.workspace_id = ? AND i.transfer_local_id = ? ORDER BY p.name ASC, b.expiry_date ASC"),
           workspaceId, localId)) {
    items.append(itemFromRow(row));
  }
  return items;
}

QList<StockTransferUnitItem> StockTransfersRepository::unitItemsFor(const QString &localId,
                                                                    const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QList<StockTransferUnitItem> units;
  for (const SqlRow &row : db().query(
           QStringLiteral("SELECT i.workspace_id, i.transfer_local_id, i.unit_id, i.product_id, i.created_at,"
                          " p.name AS product_name, u.serial_no, u.imei, u.variant_label, u.condition_grade, u.branch_id,"
                          " u.status, u.is_draft FROM stock_transfer_unit_items i"
                          " LEFT JOIN products p ON p.id = i.product_id"
                          " LEFT JOIN product_units u ON u.id = i.unit_id AND u.workspace_id = i.workspace_id"
                          " WHERE i.workspace_id = ? AND i.transfer_local_id = ? ORDER BY p.name ASC, i.created_at ASC"),
           workspaceId, localId)) {
    units.append(unitItemFromRow(row));
  }
  return units;
}

StockTransfer StockTransfersRepository::reread(const QString &localId, const QString &workspaceId,
                                               const char *message) const {
  std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) throw StateError(message);
  return *transfer;
}

// The movement goes to the server with the step's outbox row `stepRowId`: until that row is sent, the catalog
// mirror applies it again to every pulled figure of the batch.
void StockTransfersRepository::insertMovement(const QString &workspaceId, const StockTransferItem &item, qint64 delta,
                                              const QString &now, const QString &stepRowId) {
  db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, reason,"
                              " sale_local_id, created_at, outbox_local_id) VALUES (?, ?, ?, ?, ?, 'transfer', NULL, ?, ?)"),
               workspaceId, newOperationUuid(), item.batchId, item.productId, delta, now, stepRowId);
}

void StockTransfersRepository::raiseBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                                          const QString &stepRowId) {
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = stock_qty + ?, updated_at = ? WHERE id = ?"), item.qty, now,
               item.batchId);
  insertMovement(workspaceId, item, item.qty, now, stepRowId);
}

void StockTransfersRepository::lowerBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                                          const QString &stepRowId) {
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = MAX(stock_qty - ?, 0), updated_at = ? WHERE id = ?"),
               item.qty, now, item.batchId);
  insertMovement(workspaceId, item, -item.qty, now, stepRowId);
}

StockTransferResult<StockTransfer> StockTransfersRepository::create(const QString &createdBy,
                                                                    const QString &fromBranchAsPicked,
                                                                    const QList<StockTransferDraftItem> &items,
                                                                    const std::optional<QString> &notes,
                                                                    const QString &toBranchAsPicked,
                                                                    const QList<StockTransferDraftUnit> &units,
                                                                    const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const QString fromBranchId = branchIdAfterItsCreate(db(), workspaceId, fromBranchAsPicked);
  const QString toBranchId = branchIdAfterItsCreate(db(), workspaceId, toBranchAsPicked);
  if (fromBranchId == toBranchId) return Err(errorOf(StockTransferErrorKind::sameBranch));
  if (items.isEmpty() && units.isEmpty()) return Err(errorOf(StockTransferErrorKind::noItems));
  for (const StockTransferDraftItem &item : items) {
    if (item.qty < 1) return Err(errorOf(StockTransferErrorKind::noItems));
  }
  const QString today = dhakaTodayKey(clock_);
  for (const StockTransferDraftItem &item : items) {
    const std::optional<SqlRow> batch = db().queryOne(
        QStringLiteral("SELECT is_recalled, is_sample, expiry_date FROM batches WHERE id = ? LIMIT 1"), item.batchId);
    if (!batch) continue;
    std::optional<StockTransferComplianceReason> reason;
    if (batch->at(0).asOptionalInt() == 1) reason = StockTransferComplianceReason::recalled;
    else if (batch->at(1).asOptionalInt() == 1) reason = StockTransferComplianceReason::sample;
    else if (const std::optional<QString> expiry = batch->at(2).asOptionalText(); expiry && *expiry < today) {
      reason = StockTransferComplianceReason::expired;
    }
    if (reason) {
      StockTransferError error = errorOf(StockTransferErrorKind::complianceBlocked);
      error.reason = reason;
      return Err(error);
    }
  }
  const QString localId = newOperationUuid();
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO stock_transfers (workspace_id, local_id, from_branch_id, to_branch_id, status,"
                                " notes, created_by, created_at, updated_at) VALUES (?, ?, ?, ?, 'draft', ?, ?, ?, ?)"),
                 workspaceId, localId, fromBranchId, toBranchId, notes, createdBy, now, now);
    Json lines = Json::array();
    for (const StockTransferDraftItem &item : items) {
      db().execute(QStringLiteral("INSERT INTO stock_transfer_items (workspace_id, transfer_local_id, batch_id, product_id,"
                                  " qty, notes, created_at) VALUES (?, ?, ?, ?, ?, NULL, ?)"),
                   workspaceId, localId, item.batchId, item.productId, item.qty, now);
      lines.push_back(Json{{"batch_id", jsonText(item.batchId)}, {"product_id", jsonText(item.productId)}, {"qty", item.qty}});
    }
    for (const StockTransferDraftUnit &unit : units) {
      db().execute(QStringLiteral("INSERT INTO stock_transfer_unit_items (workspace_id, transfer_local_id, unit_id,"
                                  " product_id, notes, created_at) VALUES (?, ?, ?, ?, NULL, ?)"),
                   workspaceId, localId, unit.unitId, unit.productId, now);
      lines.push_back(Json{{"unit_id", jsonText(unit.unitId)}});
    }
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["from_branch_id"] = jsonText(fromBranchId);
    payload["to_branch_id"] = jsonText(toBranchId);
    payload["items"] = std::move(lines);
    if (notes && !notes->isEmpty()) payload["notes"] = jsonText(*notes);
    payload["created_by"] = jsonText(createdBy);
    payload["created_at"] = jsonText(now);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("xfer-create-") + localId,
                             QStringLiteral("stock_transfer.create"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTransfersRepository.create: post-insert read missed"));
}

StockTransferResult<StockTransfer> StockTransfersRepository::send(const QString &localId, const QString &managerPin,
                                                                  const QString &sentBy, const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (trimText(managerPin).size() < 4) return Err(errorOf(StockTransferErrorKind::missingPin));
  const std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) return Err(errorOf(StockTransferErrorKind::notFound));
  if (transfer->status != StockTransferStatus::draft) return Err(errorOf(StockTransferErrorKind::notDraft));
  const QList<StockTransferItem> items = itemsFor(localId, workspaceId);
  const QList<StockTransferUnitItem> units = unitItemsFor(localId, workspaceId);
  if (items.isEmpty() && units.isEmpty()) return Err(errorOf(StockTransferErrorKind::noItems));
  for (const StockTransferItem &item : items) {
    const qint64 available = item.availableQty.value_or(0);
    if (available < item.qty) {
      StockTransferError error = errorOf(StockTransferErrorKind::insufficientStock);
      error.batchId = item.batchId;
      error.available = available;
      error.requested = item.qty;
      error.weighedUnit = item.weighedUnit;
      return Err(error);
    }
  }
  // A phone sold since the draft was made, or already held back for another transfer, cannot leave.
  for (const StockTransferUnitItem &unit : units) {
    const std::optional<SqlRow> held = db().queryOne(
        QStringLiteral("SELECT status, is_draft FROM product_units WHERE workspace_id = ? AND id = ?"), workspaceId,
        unit.unitId);
    if (held && held->at(0).asOptionalText() == QStringLiteral("in_stock") && held->at(1).asOptionalInt() == 0) continue;
    StockTransferError error = errorOf(StockTransferErrorKind::unitUnavailable);
    error.unitLabel = unit.imei.value_or(unit.serialNo.value_or(unit.unitId));
    return Err(error);
  }
  const QString now = isoUtcNow(clock_);
  const QString pinHash = pinAttestationHash(sentBy, trimText(managerPin));
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'sent', sent_by = ?, sent_at = ?, updated_at = ?"
                                " WHERE workspace_id = ? AND local_id = ?"),
                 sentBy, now, now, workspaceId, localId);
    const QString rowId = QStringLiteral("xfer-send-") + localId;
    for (const StockTransferItem &item : items) lowerBatch(item, workspaceId, now, rowId);
    for (const StockTransferUnitItem &unit : units) {
      db().execute(QStringLiteral("UPDATE product_units SET is_draft = 1, updated_at = ? WHERE workspace_id = ? AND id = ?"
                                  " AND status = 'in_stock' AND is_draft = 0"),
                   now, workspaceId, unit.unitId);
    }
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["sent_by"] = jsonText(sentBy);
    payload["sent_at"] = jsonText(now);
    payload["manager_pin_hash"] = jsonText(pinHash);
    payload["manager_user_id"] = jsonText(sentBy);
    insertOperationOutboxRow(db(), workspaceId, rowId, QStringLiteral("stock_transfer.send"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTransfersRepository.send: post-update read missed"));
}

StockTransferResult<StockTransfer> StockTransfersRepository::receive(const QString &localId,
                                                                     const QString &managerPinHash,
                                                                     const QString &managerUserId,
                                                                     const std::optional<QString> &reason,
                                                                     const QString &receivedBy,
                                                                     const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (std::optional<StockTransferError> missing = missingManager(managerPinHash, managerUserId)) return Err(*missing);
  const std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) return Err(errorOf(StockTransferErrorKind::notFound));
  if (transfer->status != StockTransferStatus::sent) return Err(errorOf(StockTransferErrorKind::notSent));
  const QList<StockTransferItem> items = itemsFor(localId, workspaceId);
  const QList<StockTransferUnitItem> units = unitItemsFor(localId, workspaceId);
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'received', received_by = ?, received_at = ?,"
                                " updated_at = ? WHERE workspace_id = ? AND local_id = ?"),
                 receivedBy, now, now, workspaceId, localId);
    // Whatever a pull told of a travelling unit meanwhile (a server that marks it in transit), it arrives in
    // stock; only a unit sold or gone stays as it is.
    for (const StockTransferUnitItem &unit : units) {
      db().execute(QStringLiteral("UPDATE product_units SET status = 'in_stock', is_draft = 0, branch_id = ?, updated_at = ?"
                                  " WHERE workspace_id = ? AND id = ? AND status IN ('in_stock', 'in_transit')"),
                   transfer->toBranchId, now, workspaceId, unit.unitId);
    }
    const QString rowId = QStringLiteral("xfer-receive-") + localId;
    // The goods are the receiving branch's stock from now on, in its own batch of the lot, as the server
    // books them; the source batch gave them up at the send.
    for (const StockTransferItem &item : items) {
      const std::optional<QString> arrival = arrivalBatchOf(db(), item.batchId, transfer->toBranchId, now, true);
      if (!arrival) continue;
      StockTransferItem arriving = item;
      arriving.batchId = *arrival;
      raiseBatch(arriving, workspaceId, now, rowId);
    }
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["received_by"] = jsonText(receivedBy);
    payload["received_at"] = jsonText(now);
    payload["manager_pin_hash"] = jsonText(managerPinHash);
    payload["manager_user_id"] = jsonText(managerUserId);
    addReason(payload, reason);
    insertOperationOutboxRow(db(), workspaceId, rowId, QStringLiteral("stock_transfer.receive"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTransfersRepository.receive: post-update read missed"));
}

StockTransferResult<StockTransfer> StockTransfersRepository::cancel(const QString &cancelledBy, const QString &localId,
                                                                    const QString &managerPinHash,
                                                                    const QString &managerUserId,
                                                                    const std::optional<QString> &reason,
                                                                    const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (std::optional<StockTransferError> missing = missingManager(managerPinHash, managerUserId)) return Err(*missing);
  const std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) return Err(errorOf(StockTransferErrorKind::notFound));
  if (transfer->status == StockTransferStatus::cancelled) return Err(errorOf(StockTransferErrorKind::notEditable));
  const bool moved = transfer->status != StockTransferStatus::draft;
  const bool received = transfer->status == StockTransferStatus::received;
  const QList<StockTransferItem> items = moved ? itemsFor(localId, workspaceId) : QList<StockTransferItem>();
  const QList<StockTransferUnitItem> units = moved ? unitItemsFor(localId, workspaceId) : QList<StockTransferUnitItem>();
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'cancelled', updated_at = ?"
                                " WHERE workspace_id = ? AND local_id = ?"),
                 now, workspaceId, localId);
    for (const StockTransferUnitItem &unit : units) {
      if (received) {
        db().execute(QStringLiteral("UPDATE product_units SET status = 'in_stock', is_draft = 0, branch_id = ?, updated_at = ?"
                                    " WHERE workspace_id = ? AND id = ? AND status IN ('in_stock', 'in_transit')"),
                     transfer->fromBranchId, now, workspaceId, unit.unitId);
      } else {
        db().execute(QStringLiteral("UPDATE product_units SET status = 'in_stock', is_draft = 0, updated_at = ? WHERE workspace_id = ?"
                                    " AND id = ? AND (status = 'in_transit' OR (status = 'in_stock' AND is_draft = 1))"),
                     now, workspaceId, unit.unitId);
      }
    }
    const QString rowId = QStringLiteral("xfer-cancel-") + localId;
    for (const StockTransferItem &item : items) {
      raiseBatch(item, workspaceId, now, rowId);
      if (!received) continue;
      // A received transfer undone takes the goods back out of the receiving branch's batch.
      if (const std::optional<QString> arrival = arrivalBatchOf(db(), item.batchId, transfer->toBranchId, now, false)) {
        StockTransferItem leaving = item;
        leaving.batchId = *arrival;
        lowerBatch(leaving, workspaceId, now, rowId);
      }
    }
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["cancelled_by"] = jsonText(cancelledBy);
    payload["cancelled_at"] = jsonText(now);
    payload["manager_pin_hash"] = jsonText(managerPinHash);
    payload["manager_user_id"] = jsonText(managerUserId);
    addReason(payload, reason);
    insertOperationOutboxRow(db(), workspaceId, rowId, QStringLiteral("stock_transfer.cancel"), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTransfersRepository.cancel: post-update read missed"));
}

int StockTransfersRepository::mergeFromServer(const QList<ServerStockTransfer> &transfers, const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const QString now = isoUtcNow(clock_);
  const QStringList known{QStringLiteral("draft"), QStringLiteral("sent"), QStringLiteral("received"),
                          QStringLiteral("cancelled")};
  int changed = 0;
  db().transaction([&] {
    for (const ServerStockTransfer &server : transfers) {
      const QString localId = trimText(server.localId);
      if (localId.isEmpty() || server.fromBranchId.isEmpty() || server.toBranchId.isEmpty()) continue;
      if (!known.contains(server.status)) continue;
      const std::optional<SqlRow> held = db().queryOne(
          QStringLiteral("SELECT status, COALESCE(transfer_no, ''), COALESCE(server_id, '') FROM stock_transfers"
                         " WHERE workspace_id = ? AND local_id = ?"),
          workspaceId, localId);
      if (!held) {
        if (server.status == QLatin1String("draft")) continue;
        db().execute(QStringLiteral("INSERT INTO stock_transfers (workspace_id, local_id, server_id, transfer_no, from_branch_id,"
                                    " to_branch_id, status, notes, created_by, created_at, updated_at, sent_at, received_at)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     workspaceId, localId, server.serverId, server.transferNo, server.fromBranchId, server.toBranchId,
                     server.status, server.notes, server.createdBy, server.createdAt.value_or(now), now, server.sentAt,
                     server.receivedAt);
        for (const ServerStockTransferLine &line : server.lines) {
          if (line.unitId && !line.unitId->isEmpty()) {
            db().execute(QStringLiteral("INSERT OR IGNORE INTO stock_transfer_unit_items (workspace_id, transfer_local_id, unit_id,"
                                        " product_id, notes, created_at) VALUES (?, ?, ?, ?, NULL, ?)"),
                         workspaceId, localId, *line.unitId, line.productId, now);
          } else if (line.batchId && !line.batchId->isEmpty() && line.qty > 0) {
            db().execute(QStringLiteral("INSERT OR IGNORE INTO stock_transfer_items (workspace_id, transfer_local_id, batch_id,"
                                        " product_id, qty, notes, created_at) VALUES (?, ?, ?, ?, ?, NULL, ?)"),
                         workspaceId, localId, *line.batchId, line.productId, line.qty, now);
          }
        }
        ++changed;
        continue;
      }
      bool touched = false;
      if (server.transferNo && !server.transferNo->isEmpty() && held->at(1).asText() != *server.transferNo) touched = true;
      if (server.serverId && !server.serverId->isEmpty() && held->at(2).asText() != *server.serverId) touched = true;
      if (touched) {
        db().execute(QStringLiteral("UPDATE stock_transfers SET transfer_no = COALESCE(?, transfer_no),"
                                    " server_id = COALESCE(?, server_id) WHERE workspace_id = ? AND local_id = ?"),
                     server.transferNo, server.serverId, workspaceId, localId);
      }
      const bool stepWaits =
          db().queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND local_id IN"
                                       " (?, ?, ?, ?) LIMIT 1"),
                        workspaceId, QStringLiteral("xfer-create-") + localId, QStringLiteral("xfer-send-") + localId,
                        QStringLiteral("xfer-receive-") + localId, QStringLiteral("xfer-cancel-") + localId)
              .has_value();
      if (!stepWaits && held->at(0).asText() != server.status) {
        db().execute(QStringLiteral("UPDATE stock_transfers SET status = ?, sent_at = COALESCE(?, sent_at),"
                                    " received_at = COALESCE(?, received_at), updated_at = ? WHERE workspace_id = ? AND local_id = ?"),
                     server.status, server.sentAt, server.receivedAt, now, workspaceId, localId);
        touched = true;
      }
      if (touched) ++changed;
    }
  });
  return changed;
}

const Provider<std::shared_ptr<StockTransfersRepository>> stockTransfersRepositoryProvider{
    QStringLiteral("stockTransfersRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<StockTransfersRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) {
        throw StateError(
            "StockTransfersRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      (void)ref.watch(outboxWriterProvider);
      return std::make_shared<StockTransfersRepository>(std::move(database), *ref.watch(clockProvider));
    }};

}  // namespace tavro
