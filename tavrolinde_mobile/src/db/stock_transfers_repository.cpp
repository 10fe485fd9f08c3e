/*
 * Keeps branch transfers in SQLite and carries them through create, send, receive and cancel,
 * queueing an outbox row for each. The steps and the two kinds of line are described by constant
 * tables, from which shared helpers build their SQL. After a create, a step checks its approval
 * and, through startStep, the stored status; recordStep then changes header, stock and devices and
 * queues the row in one transaction. That row's id ties the parts together: stock movements carry
 * it, and mergeFromServer looks it up to leave a status alone while a local step still waits.
 */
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

#include <QByteArray>
#include <QStringList>
#include <iterator>
#include <optional>

namespace tavro {

namespace stock_transfers_detail {

constexpr const char *kRepository = "StockTransfersRepository";

// Shared by list and getByLocalId. transferFromRow reads its columns by name, so a name it touches
// has to stay in this list.
const QString kHeaderColumns = QStringLiteral(
    "workspace_id, local_id, server_id, transfer_no, from_branch_id, to_branch_id, status, notes, created_by, sent_by,"
    " received_by, created_at, updated_at, sent_at, received_at");

// The statuses as the table stores them and the server sends them.
struct StatusText {
  StockTransferStatus status;
  const char *text;
};
// Searched in both directions, by statusText and by knownStatus, so one entry serves writing and
// reading. A new status needs its entry here, or it would be written as "draft".
constexpr StatusText kStatusTexts[] = {{StockTransferStatus::draft, "draft"},
                                       {StockTransferStatus::sent, "sent"},
                                       {StockTransferStatus::received, "received"},
                                       {StockTransferStatus::cancelled, "cancelled"}};

QString statusText(StockTransferStatus status) {
  for (const StatusText &each : kStatusTexts) {
    if (each.status == status) return QString::fromLatin1(each.text);
  }
  // Reached only by a value that has no entry in the table.
  return QStringLiteral("draft");
}

// One of the four stored texts exactly; none for any other.
std::optional<StockTransferStatus> knownStatus(const QString &text) {
  // The match is exact, including case. "finalized" is not among the texts, so statusOfRow handles
  // it before calling this, and mergeFromServer skips a server transfer that carries it.
  for (const StatusText &each : kStatusTexts) {
    if (text == QLatin1String(each.text)) return each.status;
  }
  return std::nullopt;
}

// A row stored "finalized" reads as received; any text the program does not know reads as a draft.
StockTransferStatus statusOfRow(const std::optional<QString> &text) {
  if (!text) return StockTransferStatus::draft;
  if (*text == QLatin1String("finalized")) return StockTransferStatus::received;
  return knownStatus(*text).value_or(StockTransferStatus::draft);
}

// Maps a header row. The reads whose results are dropped check columns that StockTransfer has no
// field for, as linesOf does for the lines.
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
  transfer.status = statusOfRow(row["status"].asOptionalText());
  transfer.notes = row["notes"].asOptionalText();
  transfer.createdAt = requiredRowTime(row, "created_at");
  return transfer;
}

// The two kinds of line a transfer carries, batches by quantity and devices one by one: their table, the
// column naming what travels, and what a read of them joins, selects and checks beside what it keeps.
struct LineKind {
  // The texts are SQL fragments that linesOf and insertLine put straight into their statements.
  // They use the aliases linesOf sets up: i for the line, p for the product, and b or u for what
  // the kind's own join adds.
  const char *table;
  const char *idColumn;
  // Decides whether insertLine writes a qty column.
  bool carriesQty;
  const char *columns;  // after the line's workspace and transfer
  const char *joins;    // after the product's
  const char *thenBy;   // the order after the product's name
  // Columns read as optional text and then dropped; an unused slot is a null pointer, which
  // linesOf skips.
  const char *checkedTexts[2];
  const char *checkedInt;
};

// The batch comes in by a LEFT JOIN, so a line whose batch is not on the device is still listed,
// with no number, expiry or available quantity. The price is selected for the check alone.
constexpr LineKind kBatchLines{
    "stock_transfer_items", "batch_id", true,
    "i.batch_id, i.product_id, i.qty, i.notes, i.created_at, p.name AS product_name, p.selling_price_minor AS"
    " unit_price_minor, p.sold_by, p.weight_uom, b.batch_no, b.expiry_date, b.stock_qty AS available_qty",
    " LEFT JOIN batches b ON b.id = i.batch_id", "b.expiry_date ASC", {"notes", nullptr}, "unit_price_minor"};

// The device is joined within the line's own workspace. Its branch, status and draft flag are read
// here as checks and not kept, which is why send queries the status and the flag itself.
constexpr LineKind kUnitLines{
    "stock_transfer_unit_items", "unit_id", false,
    "i.unit_id, i.product_id, i.created_at, p.name AS product_name, u.serial_no, u.imei, u.variant_label,"
    " u.condition_grade, u.branch_id, u.status, u.is_draft",
    " LEFT JOIN product_units u ON u.id = i.unit_id AND u.workspace_id = i.workspace_id", "i.created_at ASC",
    {"branch_id", "status"}, "is_draft"};

// The lines of one kind of the transfer, by product name, each checked as stored and mapped by `fromRow`.
template <class Line>
QList<Line> linesOf(SqliteDatabase &db, const LineKind &kind, const QString &localId, const QString &workspaceId,
                    Line (*fromRow)(const SqlRow &)) {
  // The four fragments go in with a single arg() call, so a percent sign inside one of them is not
  // taken for a placeholder. %3 stands directly after the product join, so each kind's join text
  // begins with a space.
  const QString sql = QStringLiteral("SELECT i.workspace_id, i.transfer_local_id, %1 FROM %2 i"
                                     " LEFT JOIN products p ON p.id = i.product_id%3"
                                     " WHERE i.workspace_id = ? AND i.transfer_local_id = ? ORDER BY p.name ASC, %4")
                          .arg(QLatin1String(kind.columns), QLatin1String(kind.table), QLatin1String(kind.joins),
                               QLatin1String(kind.thenBy));
  QList<Line> lines;
  for (const SqlRow &row : db.query(sql, workspaceId, localId)) {
    for (const char *column : {"workspace_id", "transfer_local_id"}) row[column].asText();
    for (const char *column : kind.checkedTexts) {
      if (column) row[column].asOptionalText();
    }
    row[kind.checkedInt].asOptionalInt();
    requiredRowTime(row, "created_at");
    lines.append(fromRow(row));
  }
  return lines;
}

// Maps a row selected with kBatchLines. The available quantity is the batch's stock at the moment
// of this read, so a caller that decides on it has to read the lines afresh, as send does.
StockTransferItem itemFromRow(const SqlRow &row) {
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

// Maps a row selected with kUnitLines. When the device row is missing, serial number and IMEI are
// none, and identityLabel falls back to the unit id kept on the line.
StockTransferUnitItem unitItemFromRow(const SqlRow &row) {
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

// Stores one line of a transfer, the device's own draft's or the server's. With `orIgnore` a line already held
// is left as it is.
void insertLine(SqliteDatabase &db, const LineKind &kind, const QString &workspaceId, const QString &localId,
                const QString &lineId, const QString &productId, qint64 qty, const QString &now, bool orIgnore) {
  // Table and column names cannot be bound, so they come from the constant LineKind. For a device
  // with orIgnore this gives "INSERT OR IGNORE INTO stock_transfer_unit_items (workspace_id,
  // transfer_local_id, unit_id, product_id, notes, created_at) VALUES (?, ?, ?, ?, NULL, ?)".
  const QString sql = QStringLiteral("INSERT%1 INTO %2 (workspace_id, transfer_local_id, %3, product_id,%4 notes,"
                                     " created_at) VALUES (?, ?, ?, ?,%5 NULL, ?)")
                          .arg(orIgnore ? QStringLiteral(" OR IGNORE") : QString(), QLatin1String(kind.table),
                               QLatin1String(kind.idColumn), kind.carriesQty ? QStringLiteral(" qty,") : QString(),
                               kind.carriesQty ? QStringLiteral(" ?,") : QString());
  // The order has to match the placeholders: the quantity, when the kind has one, sits between the
  // product and the time. For a device the qty argument is ignored.
  QList<SqlValue> args{SqlValue(workspaceId), SqlValue(localId), SqlValue(lineId), SqlValue(productId)};
  if (kind.carriesQty) args.append(SqlValue(qty));
  args.append(SqlValue(now));
  executeWithArgs(db, sql, args);
}

// The steps of a transfer. Each queues one outbox row of kind "stock_transfer.<name>" keyed
// "xfer-<name>-<local id>", whose payload names who took it and when as "<actor>_by" and "<actor>_at"; a
// step that changes the status leaves `to`, and the header keeps the actor where it has the columns. A step
// starts only from the statuses in `from` (a bit per status) and refuses any other with `refusal`.
struct TransferStep {
  const char *name;
  StockTransferStatus to;
  // The stem of the names: "sent" gives the header columns sent_by and sent_at in markStep and the
  // payload keys of the same names in queueStep.
  const char *actor;
  bool headerKeepsActor;
  // The statuses the step may start from, combined with bitOf and tested by startStep.
  unsigned from;
  StockTransferErrorKind refusal;
};

// The bit is the status's position in the enum: draft 1, sent 2, received 4, cancelled 8. The
// masks are built from the same function, so they follow the enum if its order changes.
constexpr unsigned bitOf(StockTransferStatus status) { return 1u << unsigned(status); }

// Create makes the header (and starts from none); its table row names its outbox row.
constexpr TransferStep kCreate{"create", StockTransferStatus::draft, "created", true, 0,
                               StockTransferErrorKind::notEditable};
constexpr TransferStep kSend{"send", StockTransferStatus::sent, "sent", true, bitOf(StockTransferStatus::draft),
                             StockTransferErrorKind::notDraft};
constexpr TransferStep kReceive{"receive", StockTransferStatus::received, "received", true,
                                bitOf(StockTransferStatus::sent), StockTransferErrorKind::notSent};
// The mask is 1 | 2 | 4 = 7, so cancelled (8) is the one status refused and a transfer cannot be
// cancelled twice. The header has no cancelled_by or cancelled_at column, hence the false.
constexpr TransferStep kCancel{"cancel", StockTransferStatus::cancelled, "cancelled", false,
                               bitOf(StockTransferStatus::draft) | bitOf(StockTransferStatus::sent) |
                                   bitOf(StockTransferStatus::received),
                               StockTransferErrorKind::notEditable};
// The steps stepNotSent looks for in the outbox. A step left out of this list would not keep a
// pull from overwriting the status it set.
constexpr const TransferStep *kSteps[] = {&kCreate, &kSend, &kReceive, &kCancel};

// Gives "xfer-send-abc" for the send of transfer "abc". The id can be rebuilt from step and
// transfer alone, which lets stepNotSent find the rows without a stored reference. Changing the
// format would cut it off from rows already queued.
QString stepRowId(const TransferStep &step, const QString &localId) {
  return QStringLiteral("xfer-%1-").arg(QLatin1String(step.name)) + localId;
}

QString stepKind(const TransferStep &step) { return QStringLiteral("stock_transfer.") + QLatin1String(step.name); }

// Whether a step of the transfer made on this device has not reached the server yet.
bool stepNotSent(SqliteDatabase &db, const QString &localId, const QString &workspaceId) {
  // The workspace is bound first, then one id per step, in the order the placeholders appear in
  // the SQL.
  QList<SqlValue> args{SqlValue(workspaceId)};
  for (const TransferStep *step : kSteps) args.append(SqlValue(stepRowId(*step, localId)));
  // One placeholder per entry of kSteps, here "?, ?, ?, ?", so the SQL grows with the list.
  const QString marks = QStringList(qsizetype(std::size(kSteps)), QStringLiteral("?")).join(QStringLiteral(", "));
  // An outbox status other than 'sent' counts as waiting, whatever its text. One such row is
  // enough, hence the LIMIT 1.
  return !queryWithArgs(db,
                        QStringLiteral("SELECT 1 FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND local_id IN"
                                       " (%1) LIMIT 1")
                            .arg(marks),
                        args)
              .isEmpty();
}

// The header's status after a step of a transfer it holds, and who took it when the header keeps that.
void markStep(SqliteDatabase &db, const TransferStep &step, const QString &actorId, const QString &localId,
              const QString &workspaceId, const QString &now) {
  // The status text and the column stem are constants of the program and are placed in the SQL;
  // the values that vary are bound.
  const QString status = statusText(step.to);
  if (step.headerKeepsActor) {
    // For a receive this sets status = 'received', received_by, received_at and updated_at; %2 is
    // filled in both places it stands. The step's time and updated_at are the same value.
    db.execute(QStringLiteral("UPDATE stock_transfers SET status = '%1', %2_by = ?, %2_at = ?, updated_at = ?"
                              " WHERE workspace_id = ? AND local_id = ?")
                   .arg(status, QLatin1String(step.actor)),
               actorId, now, now, workspaceId, localId);
  } else {
    // The header records here that the status changed and when. Who did it is carried by the
    // payload queueStep writes.
    db.execute(QStringLiteral("UPDATE stock_transfers SET status = '%1', updated_at = ?"
                              " WHERE workspace_id = ? AND local_id = ?")
                   .arg(status),
               now, workspaceId, localId);
  }
}

// The manager who approved a step, as its outbox row carries them.
struct StepApproval {
  // Send computes this from the typed PIN; receive and cancel are handed it ready-made.
  QString pinHash;
  QString managerUserId;
  std::optional<QString> reason;  // trimmed; left out when empty
};

void queueStep(SqliteDatabase &db, const TransferStep &step, const QString &actorId, const StepApproval &approval,
               const QString &localId, const QString &workspaceId, const QString &now) {
  // Becomes the stem of two payload keys: for a cancel, "cancelled_by" and "cancelled_at". The
  // actor and the manager who approved are separate fields, since they may be different people.
  const QString actor = QLatin1String(step.actor);
  Json payload = Json::object();
  payload["local_id"] = jsonText(localId);
  payload[(actor + QStringLiteral("_by")).toStdString()] = jsonText(actorId);
  payload[(actor + QStringLiteral("_at")).toStdString()] = jsonText(now);
  payload["manager_pin_hash"] = jsonText(approval.pinHash);
  payload["manager_user_id"] = jsonText(approval.managerUserId);
  if (approval.reason) {
    const QString trimmed = trimText(*approval.reason);
    // A reason made of spaces alone trims to nothing, and the key is then absent from the payload
    // instead of being sent empty.
    if (!trimmed.isEmpty()) payload["reason"] = jsonText(trimmed);
  }
  // recordStep calls this inside its transaction, so the row for the server is stored together
  // with the local change it reports.
  insertOperationOutboxRow(db, workspaceId, stepRowId(step, localId), stepKind(step), payload, now);
}

// Sets the kind alone; callers add the details that belong to it, such as the batch and figures of
// insufficientStock.
StockTransferError errorOf(StockTransferErrorKind kind) {
  StockTransferError error;
  error.kind = kind;
  return error;
}

// The manager fields of receive and cancel.
std::optional<StockTransferError> missingManager(const QString &pinHash, const QString &managerUserId) {
  // With both fields blank the missing PIN is the one reported. Trimming serves the test only: the
  // callers put the values into the approval as they were given.
  if (trimText(pinHash).isEmpty()) return errorOf(StockTransferErrorKind::actionMissingPin);
  if (trimText(managerUserId).isEmpty()) return errorOf(StockTransferErrorKind::actionMissingActor);
  return std::nullopt;
}

// The line as it arrives, in the destination branch's batch of its lot: the server's when the device holds
// one, else one the device made for an earlier arrival. With `make`, a missing one is made empty, named as a
// receipt batch is ("brl_<product>_<number>@<branch>"), so that the server's batch of the lot at that branch
// takes its place at a pull as it takes a receipt batch's. None when the line's own batch is gone.
std::optional<StockTransferItem> arrivingLine(SqliteDatabase &db, const StockTransferItem &item, const QString &toBranchId,
                                              const QString &now, bool make) {
  const QString &sourceBatchId = item.batchId;
  // Product and number are taken from the batch row itself, because these two define the lot
  // searched for at the destination.
  const std::optional<SqlRow> source =
      db.queryOne(QStringLiteral("SELECT product_id, batch_no FROM batches WHERE id = ? LIMIT 1"), sourceBatchId);
  if (!source) return std::nullopt;
  const QString productId = source->at(0).asText();
  const QString batchNo = source->at(1).asText();
  // A copy of the line in which only the batch id changes. Its availableQty still describes the
  // source batch; raiseBatch and lowerBatch do not read it.
  StockTransferItem arriving = item;
  // LIKE yields 0 or 1 in SQLite, so ids that do not begin with "brl" sort first: of "7f3" and
  // "brl_p1_L7@b2", "7f3" is taken. The second sort key makes the choice repeatable. The source
  // batch is excluded so that goods do not arrive in the batch they left.
  if (const std::optional<SqlRow> there = db.queryOne(
          QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND batch_no = ? AND branch_id = ? AND id <> ?"
                         " ORDER BY id LIKE 'brl%', id LIMIT 1"),
          productId, batchNo, toBranchId, sourceBatchId)) {
    arriving.batchId = there->at(0).asText();
    return arriving;
  }
  // Cancel passes make as false: if the destination has no batch of the lot there is nothing to
  // take back out, and no empty batch should appear.
  if (!make) return std::nullopt;
  // Product "p1", number "L7" and branch "b2" give "brl_p1_L7@b2".
  QString id = QStringLiteral("brl_") + productId + QLatin1Char('_') + batchNo + QLatin1Char('@') + toBranchId;
  // The id can already belong to a row the search above did not return, for instance the source
  // batch, which it excludes. The suffix keeps the new row apart from that one.
  if (db.queryOne(QStringLiteral("SELECT 1 FROM batches WHERE id = ?"), id)) id += QLatin1Char('#') + newOperationUuid();
  // Expiry, cost, cold-chain and no-expiry flags are copied from the source, while the recall and
  // sample flags start at 0. Stock starts at 0 as well, because raiseBatch adds the quantity and
  // records the matching movement; copying stock here would count it twice.
  db.execute(QStringLiteral("INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, is_recalled,"
                            " is_sample, is_cold_chain, is_no_expiry, branch_id, updated_at)"
                            " SELECT ?, product_id, batch_no, expiry_date, 0, cost_minor, 0, 0, is_cold_chain, is_no_expiry, ?, ?"
                            " FROM batches WHERE id = ?"),
             id, toBranchId, now, sourceBatchId);
  arriving.batchId = id;
  return arriving;
}

// What a step does to the devices it carries: held back at the source while they travel, let go again where
// they are, or placed in stock at a branch. Whatever a pull told of a travelling unit meanwhile (a server that
// marks it in transit), it is placed; only a unit sold or gone stays as it is.
enum class UnitMove { hold, release, place };

void moveUnits(SqliteDatabase &db, UnitMove move, const QList<StockTransferUnitItem> &units, const QString &branchId,
               const QString &workspaceId, const QString &now) {
  // The conditions in each WHERE decide whether a unit moves. One that does not meet them is left
  // untouched and raises no error, so a step is not stopped by a single device. Hold and release
  // ignore branchId.
  for (const StockTransferUnitItem &unit : units) {
    switch (move) {
      case UnitMove::hold:
        // Takes a unit that is in stock and free. Its branch stays the source while it travels,
        // and the raised flag removes it from the picker and makes another send refuse it.
        db.execute(QStringLiteral("UPDATE product_units SET is_draft = 1, updated_at = ? WHERE workspace_id = ? AND id = ?"
                                  " AND status = 'in_stock' AND is_draft = 0"),
                   now, workspaceId, unit.unitId);
        break;
      case UnitMove::release:
        // Undoes a hold, whether the unit still reads as held or was marked in transit meanwhile.
        // A unit in stock and not held is not written, so its updated_at stays. The branch is not
        // changed, as a hold did not change it.
        db.execute(QStringLiteral("UPDATE product_units SET status = 'in_stock', is_draft = 0, updated_at = ? WHERE workspace_id = ?"
                                  " AND id = ? AND (status = 'in_transit' OR (status = 'in_stock' AND is_draft = 1))"),
                   now, workspaceId, unit.unitId);
        break;
      case UnitMove::place:
        // Sets the branch along with the status, so it serves both the arrival at the destination
        // and the return to the source when a received transfer is cancelled. The draft flag is
        // not tested: held and free units are placed alike.
        db.execute(QStringLiteral("UPDATE product_units SET status = 'in_stock', is_draft = 0, branch_id = ?, updated_at = ?"
                                  " WHERE workspace_id = ? AND id = ? AND status IN ('in_stock', 'in_transit')"),
                   branchId, now, workspaceId, unit.unitId);
        break;
    }
  }
}

}  // namespace stock_transfers_detail

QString toString(StockTransferStatus status) {
  // Gives, for example, "StockTransferStatus.sent".
  return QStringLiteral("StockTransferStatus.") + stock_transfers_detail::statusText(status);
}

QString toString(StockTransferComplianceReason reason) {
  switch (reason) {
    case StockTransferComplianceReason::recalled: return QStringLiteral("StockTransferComplianceReason.recalled");
    case StockTransferComplianceReason::sample: return QStringLiteral("StockTransferComplianceReason.sample");
    case StockTransferComplianceReason::expired: return QStringLiteral("StockTransferComplianceReason.expired");
  }
  // Not reached for the three reasons of the enum, each of which returns above.
  return QString();
}

QString StockTransferUnitItem::identityLabel() const {
  // send puts this label into its unitUnavailable error, so empty texts are skipped here to leave
  // the user something to recognise the device by.
  if (imei && !imei->isEmpty()) return *imei;
  if (serialNo && !serialNo->isEmpty()) return *serialNo;
  return unitId;
}

QString StockTransferError::typeName() const {
  // Each kind of the enum has its own case; the return after the switch serves a value outside the
  // enum.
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

// The const reads may call this and still get a writable connection, because the constness of the
// repository does not pass through the shared pointer.
SqliteDatabase &StockTransfersRepository::db() const { return database_->connection(); }

QList<StockTransfer> StockTransfersRepository::list(std::optional<StockTransferStatus> status,
                                                    const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  QStringList statuses;
  // An absent status equals no value, so it fails both tests and the list of texts passed on stays
  // empty.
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
  // An unknown id is an ordinary outcome here and gives none. startStep turns it into notFound,
  // while reread treats it as a broken expectation and throws.
  if (!row) return std::nullopt;
  return transferFromRow(*row);
}

QList<StockTransferItem> StockTransfersRepository::itemsFor(const QString &localId, const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  return linesOf(db(), kBatchLines, localId, workspaceId, &itemFromRow);
}

QList<StockTransferUnitItem> StockTransfersRepository::unitItemsFor(const QString &localId,
                                                                    const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  return linesOf(db(), kUnitLines, localId, workspaceId, &unitItemFromRow);
}

StockTransfer StockTransfersRepository::reread(const QString &localId, const QString &workspaceId,
                                               const char *message) const {
  // Returns the row as stored and not a value put together in memory. Both callers get here after
  // their transaction, so a throw at this point does not undo what was written.
  std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) throw StateError(message);
  return *transfer;
}

StockTransferResult<StockTransfer> StockTransfersRepository::startStep(const stock_transfers_detail::TransferStep &step,
                                                                       const QString &localId,
                                                                       const QString &workspaceId) const {
  using namespace stock_transfers_detail;
  const std::optional<StockTransfer> transfer = getByLocalId(localId, workspaceId);
  if (!transfer) return Err(errorOf(StockTransferErrorKind::notFound));
  // Receiving a draft: the mask is 2 and the draft's bit is 1, so 2 & 1 is 0 and the step's own
  // refusal, notSent, is returned. Nothing has been written at this point.
  if (!(step.from & bitOf(transfer->status))) return Err(errorOf(step.refusal));
  return Ok(*transfer);
}

// The common path of send, receive and cancel. The caller must have passed startStep and finished
// its checks, since nothing here can refuse the step. The caller's moves run inside the
// transaction and get the shared time and the outbox row id for their stock movements.
StockTransfer StockTransfersRepository::recordStep(const stock_transfers_detail::TransferStep &step,
                                                   const QString &actorId,
                                                   const stock_transfers_detail::StepApproval &approval,
                                                   const QString &localId, const QString &workspaceId,
                                                   const StepMoves &moves) {
  using namespace stock_transfers_detail;
  // Taken once, so header, batches, movements, devices and payload of the step carry the same
  // time.
  const QString now = isoUtcNow(clock_);
  // Status, stock and outbox row stand or fall together. Stock changed without its queued row
  // would never be reported to the server; a queued row without the stock change would report
  // something the device did not do.
  db().transaction([&] {
    markStep(db(), step, actorId, localId, workspaceId, now);
    moves(now, stepRowId(step, localId));
    queueStep(db(), step, actorId, approval, localId, workspaceId, now);
  });
  // Held in a named variable because reread takes a plain pointer, which must stay valid during
  // the call.
  const QByteArray missed = QByteArrayLiteral("StockTransfersRepository.") + step.name + ": post-update read missed";
  return reread(localId, workspaceId, missed.constData());
}

// The movement goes to the server with the step's outbox row `stepRowId`: until that row is sent, the catalog
// mirror applies it again to every pulled figure of the batch.
void StockTransfersRepository::insertMovement(const QString &workspaceId, const StockTransferItem &item, qint64 delta,
                                              const QString &now, const QString &stepRowId) {
  // Each movement gets an id of its own, since one step can write several under the same outbox
  // row. The delta is signed: positive from raiseBatch, negative from lowerBatch.
  db().execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, reason,"
                              " sale_local_id, created_at, outbox_local_id) VALUES (?, ?, ?, ?, ?, 'transfer', NULL, ?, ?)"),
               workspaceId, newOperationUuid(), item.batchId, item.productId, delta, now, stepRowId);
}

// Adds the line's quantity to the batch the line names and records it as a movement. For an
// arrival the caller passes the line arrivingLine returned, so that batch id is the destination's.
// To be called within the step's transaction.
void StockTransfersRepository::raiseBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                                          const QString &stepRowId) {
  db().execute(QStringLiteral("UPDATE batches SET stock_qty = stock_qty + ?, updated_at = ? WHERE id = ?"), item.qty, now,
               item.batchId);
  insertMovement(workspaceId, item, item.qty, now, stepRowId);
}

void StockTransfersRepository::lowerBatch(const StockTransferItem &item, const QString &workspaceId, const QString &now,
                                          const QString &stepRowId) {
  // Stock stops at 0. If 5 were received, 2 of them sold and the transfer then cancelled, the
  // batch goes from 3 to 0, while the movement carries the full -5.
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
  // Both ids are resolved before they are compared or stored, so the same-branch test looks at the
  // ids the header will hold.
  const QString fromBranchId = branchIdAfterItsCreate(db(), workspaceId, fromBranchAsPicked);
  const QString toBranchId = branchIdAfterItsCreate(db(), workspaceId, toBranchAsPicked);
  if (fromBranchId == toBranchId) return Err(errorOf(StockTransferErrorKind::sameBranch));
  if (items.isEmpty() && units.isEmpty()) return Err(errorOf(StockTransferErrorKind::noItems));
  for (const StockTransferDraftItem &item : items) {
    // A quantity of zero or less is refused with the same kind as a transfer without lines. One
    // such line refuses the whole transfer, before anything is written.
    if (item.qty < 1) return Err(errorOf(StockTransferErrorKind::noItems));
  }
  // Computed once, so that all lines are judged against the same day.
  const QString today = dhakaTodayKey(clock_);
  for (const StockTransferDraftItem &item : items) {
    const std::optional<SqlRow> batch = db().queryOne(
        QStringLiteral("SELECT is_recalled, is_sample, expiry_date FROM batches WHERE id = ? LIMIT 1"), item.batchId);
    // A batch the device does not hold cannot be judged, so its line passes here. If it is still
    // missing at the send, its stock counts as 0 and the send is refused.
    if (!batch) continue;
    std::optional<StockTransferComplianceReason> reason;
    // The first reason that applies is reported: recalled, then sample, then expired. A null flag
    // is not 1 and does not block. Expiry compares as text and strictly, so with today at
    // "2025-03-10" a batch dated "2025-03-09" is blocked and one dated "2025-03-10" is not.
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
  // Header, lines and outbox row are written together, so a draft does not exist without its lines
  // or without the row that reports it. No stock moves and no device is held until the send.
  db().transaction([&] {
    db().execute(QStringLiteral("INSERT INTO stock_transfers (workspace_id, local_id, from_branch_id, to_branch_id, status,"
                                " notes, created_by, created_at, updated_at) VALUES (?, ?, ?, ?, 'draft', ?, ?, ?, ?)"),
                 workspaceId, localId, fromBranchId, toBranchId, notes, createdBy, now, now);
    Json lines = Json::array();
    for (const StockTransferDraftItem &item : items) {
      // orIgnore is false: a line the table refuses is an error that ends the transaction, not a
      // line silently lost.
      insertLine(db(), kBatchLines, workspaceId, localId, item.batchId, item.productId, item.qty, now, false);
      lines.push_back(Json{{"batch_id", jsonText(item.batchId)}, {"product_id", jsonText(item.productId)}, {"qty", item.qty}});
    }
    for (const StockTransferDraftUnit &unit : units) {
      // The 0 only fills the parameter; kUnitLines has no quantity column.
      insertLine(db(), kUnitLines, workspaceId, localId, unit.unitId, unit.productId, 0, now, false);
      // Devices join the same array as the batches and are told apart by their key: a batch entry
      // has batch_id, product_id and qty, a device entry just unit_id.
      lines.push_back(Json{{"unit_id", jsonText(unit.unitId)}});
    }
    Json payload = Json::object();
    payload["local_id"] = jsonText(localId);
    payload["from_branch_id"] = jsonText(fromBranchId);
    payload["to_branch_id"] = jsonText(toBranchId);
    payload["items"] = std::move(lines);
    // Empty notes are left out of the payload, although the header row stores them as given.
    if (notes && !notes->isEmpty()) payload["notes"] = jsonText(*notes);
    payload["created_by"] = jsonText(createdBy);
    payload["created_at"] = jsonText(now);
    // Create queues its row directly and not through recordStep, since there is no earlier status
    // to check and no manager approval to carry. Id and kind still come from kCreate, so
    // stepNotSent finds the row.
    insertOperationOutboxRow(db(), workspaceId, stepRowId(kCreate, localId), stepKind(kCreate), payload, now);
  });
  return Ok(reread(localId, workspaceId, "StockTransfersRepository.create: post-insert read missed"));
}

StockTransferResult<StockTransfer> StockTransfersRepository::send(const QString &localId, const QString &managerPin,
                                                                  const QString &sentBy, const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  // Counted after trimming, so "12  " has two characters and is refused. This comes before the
  // transfer is looked up, so a short PIN is reported even for an unknown id.
  if (trimText(managerPin).size() < 4) return Err(errorOf(StockTransferErrorKind::missingPin));
  const StockTransferResult<StockTransfer> transfer = startStep(kSend, localId, workspaceId);
  if (transfer.isErr()) return Err(transfer.error());
  // Read now and not taken from the draft, so the stock compared below is what the batches hold at
  // the send.
  const QList<StockTransferItem> items = itemsFor(localId, workspaceId);
  const QList<StockTransferUnitItem> units = unitItemsFor(localId, workspaceId);
  if (items.isEmpty() && units.isEmpty()) return Err(errorOf(StockTransferErrorKind::noItems));
  for (const StockTransferItem &item : items) {
    // No batch on the device counts as no stock.
    const qint64 available = item.availableQty.value_or(0);
    // Both figures are in the same unit, thousandths for weighed goods: 2500 available against
    // 3000 requested refuses a send of 3 kg with 2.5 kg in stock. The weighed unit goes along so
    // the error can be shown properly. The first short line ends the check.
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
    // Anything but a row in stock with its flag at 0 refuses the send, including a device row that
    // is missing. It is the same condition the hold in moveUnits tests, so the units that pass are
    // the ones it can hold.
    if (held && held->at(0).asOptionalText() == QStringLiteral("in_stock") && held->at(1).asOptionalInt() == 0) continue;
    StockTransferError error = errorOf(StockTransferErrorKind::unitUnavailable);
    error.unitLabel = unit.identityLabel();
    return Err(error);
  }
  // The manager whose PIN is typed is the one who sends.
  const StepApproval approval{pinAttestationHash(sentBy, trimText(managerPin)), sentBy, std::nullopt};
  // All refusals lie above, so a refused send leaves stock, devices and outbox as they were. The
  // batches are lowered now, and the goods belong to neither branch's stock until the receive.
  return Ok(recordStep(kSend, sentBy, approval, localId, workspaceId, [&](const QString &now, const QString &rowId) {
    for (const StockTransferItem &item : items) lowerBatch(item, workspaceId, now, rowId);
    // A hold does not change the branch, so none is given.
    moveUnits(db(), UnitMove::hold, units, QString(), workspaceId, now);
  }));
}

StockTransferResult<StockTransfer> StockTransfersRepository::receive(const QString &localId,
                                                                     const QString &managerPinHash,
                                                                     const QString &managerUserId,
                                                                     const std::optional<QString> &reason,
                                                                     const QString &receivedBy,
                                                                     const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  // The approval is checked before the transfer is read, so a missing PIN is reported ahead of
  // notFound or notSent.
  if (std::optional<StockTransferError> missing = missingManager(managerPinHash, managerUserId)) return Err(*missing);
  const StockTransferResult<StockTransfer> transfer = startStep(kReceive, localId, workspaceId);
  if (transfer.isErr()) return Err(transfer.error());
  // The destination comes from the stored header and not from the caller, so goods can be received
  // only where the transfer was addressed.
  const QString toBranchId = transfer.value().toBranchId;
  const QList<StockTransferItem> items = itemsFor(localId, workspaceId);
  const QList<StockTransferUnitItem> units = unitItemsFor(localId, workspaceId);
  const StepApproval approval{managerPinHash, managerUserId, reason};
  return Ok(recordStep(kReceive, receivedBy, approval, localId, workspaceId, [&](const QString &now, const QString &rowId) {
    // Writes the new branch and clears the hold set at the send in one update.
    moveUnits(db(), UnitMove::place, units, toBranchId, workspaceId, now);
    // The goods are the receiving branch's stock from now on, in its own batch of the lot, as the server
    // books them; the source batch gave them up at the send.
    for (const StockTransferItem &item : items) {
      // With make set, none comes back only when the line's own batch is gone; that line then
      // books nothing, and the others go on.
      if (const std::optional<StockTransferItem> arriving = arrivingLine(db(), item, toBranchId, now, true)) {
        raiseBatch(*arriving, workspaceId, now, rowId);
      }
    }
  }));
}

StockTransferResult<StockTransfer> StockTransfersRepository::cancel(const QString &cancelledBy, const QString &localId,
                                                                    const QString &managerPinHash,
                                                                    const QString &managerUserId,
                                                                    const std::optional<QString> &reason,
                                                                    const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  if (std::optional<StockTransferError> missing = missingManager(managerPinHash, managerUserId)) return Err(*missing);
  const StockTransferResult<StockTransfer> transfer = startStep(kCancel, localId, workspaceId);
  if (transfer.isErr()) return Err(transfer.error());
  const StockTransfer &header = transfer.value();
  // A cancelled transfer was refused by startStep, so not being a draft means sent or received.
  const bool moved = header.status != StockTransferStatus::draft;
  const bool received = header.status == StockTransferStatus::received;
  // A draft has moved nothing, so its lists stay empty and the cancel comes down to the status and
  // the outbox row. Loading the lines here would raise batches that were never lowered.
  const QList<StockTransferItem> items = moved ? itemsFor(localId, workspaceId) : QList<StockTransferItem>();
  const QList<StockTransferUnitItem> units = moved ? unitItemsFor(localId, workspaceId) : QList<StockTransferUnitItem>();
  const StepApproval approval{managerPinHash, managerUserId, reason};
  // Three cases meet here. A draft changes no goods, a sent transfer gets its quantities and
  // devices back at the source, and a received one is also taken out of the destination.
  return Ok(recordStep(kCancel, cancelledBy, approval, localId, workspaceId, [&](const QString &now, const QString &rowId) {
    if (received) {
      // After the receive the units carry the destination's branch, so the return has to write the
      // source branch back.
      moveUnits(db(), UnitMove::place, units, header.fromBranchId, workspaceId, now);
    } else {
      // The units of a sent transfer still carry the source branch, so clearing the hold is
      // enough.
      moveUnits(db(), UnitMove::release, units, QString(), workspaceId, now);
    }
    for (const StockTransferItem &item : items) {
      // The send lowered the source batch, so the full quantity goes back to it whether or not the
      // goods had arrived.
      raiseBatch(item, workspaceId, now, rowId);
      if (!received) continue;
      // A received transfer undone takes the goods back out of the receiving branch's batch.
      if (const std::optional<StockTransferItem> leaving = arrivingLine(db(), item, header.toBranchId, now, false)) {
        // For 5 received pieces the source gets +5 and the destination -5, two movements under the
        // same cancel row.
        lowerBatch(*leaving, workspaceId, now, rowId);
      }
    }
  }));
}

// Takes over the server's view of transfers: those new to the device are stored with their lines,
// known ones get number, server id and status. It writes the transfer tables alone; batches,
// movements and devices are not touched. Returns how many transfers were added or altered.
int StockTransfersRepository::mergeFromServer(const QList<ServerStockTransfer> &transfers, const QString &workspaceId) {
  using namespace stock_transfers_detail;
  assertOperationWorkspace(kRepository, workspaceId);
  const QString now = isoUtcNow(clock_);
  int changed = 0;
  // One transaction covers the whole list, so a failure part way does not leave half of it merged.
  db().transaction([&] {
    for (const ServerStockTransfer &server : transfers) {
      const QString localId = trimText(server.localId);
      // The trimmed id is the key for lookup and storage. An entry without an id or without both
      // branches is skipped and does not stop the rest.
      if (localId.isEmpty() || server.fromBranchId.isEmpty() || server.toBranchId.isEmpty()) continue;
      // A status text outside the four is not stored, because statusOfRow would show most such
      // rows as drafts.
      if (!knownStatus(server.status)) continue;
      const std::optional<SqlRow> held = db().queryOne(
          QStringLiteral("SELECT status, COALESCE(transfer_no, ''), COALESCE(server_id, '') FROM stock_transfers"
                         " WHERE workspace_id = ? AND local_id = ?"),
          workspaceId, localId);
      if (!held) {
        // A draft the device does not hold is not taken in; it appears once the server reports a
        // later status.
        if (server.status == QLatin1String("draft")) continue;
        // A missing creation time falls back to the time of the merge, as transferFromRow requires
        // one when the row is read.
        db().execute(QStringLiteral("INSERT INTO stock_transfers (workspace_id, local_id, server_id, transfer_no, from_branch_id,"
                                    " to_branch_id, status, notes, created_by, created_at, updated_at, sent_at, received_at)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     workspaceId, localId, server.serverId, server.transferNo, server.fromBranchId, server.toBranchId,
                     server.status, server.notes, server.createdBy, server.createdAt.value_or(now), now, server.sentAt,
                     server.receivedAt);
        for (const ServerStockTransferLine &line : server.lines) {
          // A line that names a device counts as a device line even if it names a batch too. A
          // batch line needs a positive quantity; a line that fits neither case is dropped.
          if (line.unitId && !line.unitId->isEmpty()) {
            insertLine(db(), kUnitLines, workspaceId, localId, *line.unitId, line.productId, 0, now, true);
          } else if (line.batchId && !line.batchId->isEmpty() && line.qty > 0) {
            insertLine(db(), kBatchLines, workspaceId, localId, *line.batchId, line.productId, line.qty, now, true);
          }
        }
        ++changed;
        continue;
      }
      bool touched = false;
      // The query turned a null number into '', so a first number from the server counts as a
      // difference. An absent or empty value from the server does not.
      if (server.transferNo && !server.transferNo->isEmpty() && held->at(1).asText() != *server.transferNo) touched = true;
      if (server.serverId && !server.serverId->isEmpty() && held->at(2).asText() != *server.serverId) touched = true;
      if (touched) {
        // A null from the server keeps what is stored. updated_at is left alone, since the number
        // and server id are not a change of the transfer's state.
        db().execute(QStringLiteral("UPDATE stock_transfers SET transfer_no = COALESCE(?, transfer_no),"
                                    " server_id = COALESCE(?, server_id) WHERE workspace_id = ? AND local_id = ?"),
                     server.transferNo, server.serverId, workspaceId, localId);
      }
      // While a local step waits in the outbox, the server still reports the status from before
      // it. Taking that over would, for example, turn a transfer just sent back into a draft that
      // could be sent, and its stock lowered, a second time.
      const bool stepWaits = stepNotSent(db(), localId, workspaceId);
      // Compares the raw stored text, so a row stored "finalized" is rewritten when the server
      // says "received".
      if (!stepWaits && held->at(0).asText() != server.status) {
        // Times the server leaves out keep their local value, so a sent_at recorded by the device
        // survives the update.
        db().execute(QStringLiteral("UPDATE stock_transfers SET status = ?, sent_at = COALESCE(?, sent_at),"
                                    " received_at = COALESCE(?, received_at), updated_at = ? WHERE workspace_id = ? AND local_id = ?"),
                     server.status, server.sentAt, server.receivedAt, now, workspaceId, localId);
        touched = true;
      }
      // A transfer counts once, even when both its number and its status changed.
      if (touched) ++changed;
    }
  });
  return changed;
}

// Builds the repository from the providers it watches. The outbox writer's value is dropped, as
// the repository queues its rows itself through insertOperationOutboxRow.
const Provider<std::shared_ptr<StockTransfersRepository>> stockTransfersRepositoryProvider{
    QStringLiteral("stockTransfersRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<StockTransfersRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // Until the database is ready there is nothing to build on, so the read throws instead of
      // handing out a repository with a null database that would fail at its first query.
      if (!database) {
        throw StateError(
            "StockTransfersRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      (void)ref.watch(outboxWriterProvider);
      return std::make_shared<StockTransfersRepository>(std::move(database), *ref.watch(clockProvider));
    }};

}  // namespace tavro
