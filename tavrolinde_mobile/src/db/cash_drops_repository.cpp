/*
 * Stores cash drops in the cash_drops table and queues their creation and reversal for the server
 * in the outbox. A drop's state lives in two nullable columns, reversed_at and approved_at, which
 * the totals and the update guards test. record inserts the drop, then markApproved or reverse
 * fills one of those columns, and the row itself is never deleted here. Rows come back through
 * dropFromRow, which depends on the column list in listForShift. When a shift gets its server id,
 * rekeyCashDropsShift changes both the stored rows and the payloads still queued.
 */
#include "tavrolinde_mobile/src/db/cash_drops_repository.h"

#include <QDateTime>
#include <QTimeZone>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace cash_drops_detail {

// Called first by each operation that takes a workspace id, so an empty one fails before any SQL
// runs. A null QString counts as empty; a blank one such as " " passes.
void assertCashWorkspace(const QString &workspaceId) {
  if (workspaceId.isEmpty()) throw std::invalid_argument("cash_drops: workspaceId is required (tenant scoping)");
}

// Amount and dropped-at hold numbers; a fraction is cut.
qint64 wholeNumber(const SqlValue &value) {
  // The cast cuts towards zero: a stored 1250.9 reads as 1250.
  return value.type() == SqlType::Real ? qint64(value.asReal()) : value.asInt();
}

CashDrop dropFromRow(const SqlRow &row) {
  // The results of these reads are discarded: apart from created_by, read again below, CashDrop
  // has no field for them. They still make listForShift's SELECT name these columns, so change the
  // two together.
  row["workspace_id"].asText();
  for (const char *column : {"created_by", "reversed_by", "reversal_reason", "approved_by"}) row[column].asOptionalText();
  requiredRowTime(row, "created_at");
  requiredRowTime(row, "updated_at");
  CashDrop drop;
  drop.id = row["id"].asText();
  drop.shiftId = row["shift_id"].asText();
  drop.amountMinor = wholeNumber(row["amount_minor"]);
  drop.destination = row["destination"].asText();
  drop.droppedAt = wholeNumber(row["dropped_at"]);
  drop.branchId = row["branch_id"].asOptionalText();
  drop.reference = row["reference"].asOptionalText();
  drop.note = row["note"].asOptionalText();
  drop.reversedAt = row["reversed_at"].asOptionalText();
  drop.approvedAt = row["approved_at"].asOptionalText();
  drop.createdBy = row["created_by"].asOptionalText();
  return drop;
}

}  // namespace cash_drops_detail

void rekeyCashDropsShift(SqliteDatabase &db, const QString &workspaceId, const QString &localShiftId,
                         const QString &serverShiftId) {
  // Equal ids would only rewrite rows to the value they hold.
  if (workspaceId.isEmpty() || localShiftId.isEmpty() || serverShiftId.isEmpty() || localShiftId == serverShiftId) return;
  // The two updates open no transaction of their own. Only a caller's transaction makes them
  // succeed or fail together; otherwise the drops could carry the new id while their queued
  // payloads keep the old one.
  db.execute(QStringLiteral("UPDATE cash_drops SET shift_id = ? WHERE workspace_id = ? AND shift_id = ?"), serverShiftId,
             workspaceId, localShiftId);
  // Only the shift_id member changes: {"id":"a","shift_id":"L1"} becomes
  // {"id":"a","shift_id":"S9"}. Queued "cash_drop.reverse" rows need no change, because reverse
  // puts no shift_id in its payload.
  db.execute(QStringLiteral("UPDATE outbox SET payload_json = json_set(payload_json, '$.shift_id', ?) WHERE workspace_id = ?"
                            " AND kind IN ('cash_drop.create', 'sales') AND status <> 'sent' AND json_valid(payload_json)"
                            " AND json_extract(payload_json, '$.shift_id') = ?"),
             serverShiftId, workspaceId, localShiftId);
}

std::optional<QString> cashDropIsoOrNull(qint64 seconds) {
  // Zero and negative seconds count as "no time", which lets markApproved refuse them instead of
  // storing a date from 1970 or before.
  if (seconds < 1) return std::nullopt;
  return isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()));
}

// The clock is held by reference, so it must outlive the repository; the database is kept alive by
// the shared pointer.
CashDropsRepository::CashDropsRepository(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(clock) {}

SqliteDatabase &CashDropsRepository::db() const { return database_->connection(); }

QString CashDropsRepository::newDropId() { return QStringLiteral("cdr_") + newOperationUuid(); }

QString CashDropsRepository::record(const CashDropInput &drop, const QString &workspaceId) {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  if (drop.amountMinor < 1) throw std::invalid_argument("cash_drops: amountMinor must be greater than zero");
  if (drop.shiftId.isEmpty()) throw std::invalid_argument("cash_drops: a drop must name an open shift");
  if (drop.id.isEmpty()) throw std::invalid_argument("cash_drops: a drop must carry its canonical id");
  // One reading serves created_at, updated_at, the payload and the outbox row, so they agree
  // exactly.
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // approved_at and reversed_at are not named and take the table's defaults; the drop counts as
    // pending only while both are NULL. The note is stored as empty text, since CashDropInput
    // carries none.
    db().execute(QStringLiteral("INSERT INTO cash_drops (workspace_id, id, shift_id, branch_id, amount_minor, destination,"
                                " reference, note, dropped_at, created_by, created_at, updated_at)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?)"),
                 workspaceId, drop.id, drop.shiftId, drop.branchId, drop.amountMinor, drop.destination, drop.reference,
                 drop.droppedAt, drop.createdBy, now, now);
    Json payload = Json::object();
    payload["id"] = jsonText(drop.id);
    payload["amount_minor"] = drop.amountMinor;
    payload["destination"] = jsonText(drop.destination);
    // An empty reference is left out of the payload, though the table row stores it as given.
    if (drop.reference && !drop.reference->isEmpty()) payload["reference"] = jsonText(*drop.reference);
    payload["dropped_at"] = drop.droppedAt;
    // rekeyCashDropsShift finds and rewrites this member as '$.shift_id', so the key must stay the
    // same in both places.
    payload["shift_id"] = jsonText(drop.shiftId);
    payload["branch_id"] = jsonText(drop.branchId);
    payload["created_at"] = jsonText(now);
    // The key comes from the drop id, so drop "cdr_x" always gives "cdr-create-cdr_x"; reverse
    // uses another prefix, so both operations can be queued for one drop.
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("cdr-create-") + drop.id,
                             QStringLiteral("cash_drop.create"), payload, now);
  });
  return drop.id;
}

bool CashDropsRepository::reverse(const QString &dropId, const QString &reason, const QString &reversedBy,
                                  const QString &workspaceId, const std::optional<QString> &managerPinHash,
                                  const std::optional<QString> &managerUserId) {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  // The trimmed text is what gets checked, stored and sent, so a reason of spaces alone is
  // refused.
  const QString trimmed = trimText(reason);
  if (trimmed.isEmpty()) throw std::invalid_argument("cash_drops: a reversal must carry a reason");
  // This check keeps an unknown or already reversed drop from queueing a reversal, since the
  // outbox insert below does not depend on how many rows the UPDATE changed. Approval is not
  // tested: pending and approved drops can both be reversed.
  if (!db().queryOne(QStringLiteral("SELECT 1 FROM cash_drops WHERE workspace_id = ? AND id = ? AND reversed_at IS NULL"),
                     workspaceId, dropId)) {
    return false;
  }
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    db().execute(QStringLiteral("UPDATE cash_drops SET reversed_at = ?, reversed_by = ?, reversal_reason = ?,"
                                " updated_at = ? WHERE workspace_id = ? AND id = ? AND reversed_at IS NULL"),
                 now, reversedBy, trimmed, now, workspaceId, dropId);
    Json payload = Json::object();
    payload["id"] = jsonText(dropId);
    payload["reason"] = jsonText(trimmed);
    // This is the time of the reversal, not of the drop.
    payload["created_at"] = jsonText(now);
    // The manager's hash and user id go only into the payload; the cash_drops row keeps just
    // reversedBy.
    if (managerPinHash) payload["manager_pin_hash"] = jsonText(*managerPinHash);
    if (managerUserId) payload["manager_user_id"] = jsonText(*managerUserId);
    insertOperationOutboxRow(db(), workspaceId, QStringLiteral("cdr-reverse-") + dropId,
                             QStringLiteral("cash_drop.reverse"), payload, now);
  });
  return true;
}

bool CashDropsRepository::markApproved(qint64 approvedAtSeconds, const QString &approvedBy, const QString &dropId,
                                       const QString &workspaceId) {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  const std::optional<QString> approvedAt = cashDropIsoOrNull(approvedAtSeconds);
  if (!approvedAt) return false;
  // The approved_at IS NULL guard keeps the first approval. A reversed drop can still be marked,
  // but the totals go on leaving it out.
  db().execute(QStringLiteral("UPDATE cash_drops SET approved_at = ?, approved_by = ?, updated_at = ?"
                              " WHERE workspace_id = ? AND id = ? AND approved_at IS NULL"),
               *approvedAt, approvedBy, isoUtcNow(clock_), workspaceId, dropId);
  // The result comes from the stored state, not from the number of rows changed, so a repeated
  // call still succeeds: after an approval at 5, a call with 9 returns true and leaves the time of
  // 5 in place.
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT approved_at FROM cash_drops WHERE workspace_id = ? AND id = ?"), workspaceId, dropId);
  return row && !row->at(0).isNull();
}

QList<CashDrop> CashDropsRepository::listForShift(const QString &shiftId, const QString &workspaceId) const {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  QList<CashDrop> drops;
  // The id settles ties so that drops of the same second keep a stable order. The limit applies to
  // this list alone; the totals sum all matching rows, so on a longer shift they can exceed what
  // the list adds up to.
  for (const SqlRow &row : db().query(
           QStringLiteral("SELECT workspace_id, id, shift_id, branch_id, amount_minor, destination, reference, note,"
                          " dropped_at, created_by, reversed_at, reversed_by, reversal_reason, approved_at, approved_by,"
                          " created_at, updated_at FROM cash_drops WHERE workspace_id = ? AND shift_id = ?"
                          " ORDER BY dropped_at DESC, id DESC LIMIT ?"),
           workspaceId, shiftId, kListLimit)) {
    drops.append(cash_drops_detail::dropFromRow(row));
  }
  return drops;
}

qint64 CashDropsRepository::totalForShift(const QString &shiftId, const QString &workspaceId) const {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  // SUM over no rows is NULL, which COALESCE turns into 0. With drops of 5000 approved, 2000
  // pending and 1000 approved but reversed, this gives 5000.
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COALESCE(SUM(amount_minor), 0) FROM cash_drops WHERE workspace_id = ? AND shift_id = ?"
                     " AND reversed_at IS NULL AND approved_at IS NOT NULL"),
      workspaceId, shiftId);
  return row ? row->at(0).asInt() : 0;
}

qint64 CashDropsRepository::pendingTotalForShift(const QString &shiftId, const QString &workspaceId) const {
  cash_drops_detail::assertCashWorkspace(workspaceId);
  // Differs from totalForShift only in the approved_at test, so no drop counts in both; in the
  // same example this gives 2000.
  const std::optional<SqlRow> row = db().queryOne(
      QStringLiteral("SELECT COALESCE(SUM(amount_minor), 0) FROM cash_drops WHERE workspace_id = ? AND shift_id = ?"
                     " AND reversed_at IS NULL AND approved_at IS NULL"),
      workspaceId, shiftId);
  return row ? row->at(0).asInt() : 0;
}

const Provider<std::shared_ptr<CashDropsRepository>> cashDropsRepositoryProvider{
    QStringLiteral("cashDropsRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<CashDropsRepository> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // db() dereferences database_ without a check, so a missing database has to stop here,
      // before a repository is built.
      if (!database) {
        throw StateError("CashDropsRepository read before AppDatabase ready. Watch appDatabaseProvider before constructing.");
      }
      return std::make_shared<CashDropsRepository>(std::move(database), *ref.watch(clockProvider));
    }};

}  // namespace tavro
