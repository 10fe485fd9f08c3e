/*
 * Keeps the shifts opened and closed on this device until the server knows them. The current shift
 * of a branch is a JSON value in sync_meta, while opens and closes are queued as shift_ops rows;
 * both sides of a change are written in one transaction. A replay reads the queue through pending
 * in id order and reports back through markRetry, markRefused or removeOp, and a server id it
 * learns is stored as a mapping from the local id. Two checks order this queue against the outbox:
 * hasUnsentDrawerRows tells whether a close has rows to wait for, and outboxRowAwaitsShiftOpen
 * whether a row has an open to wait for.
 */
#include "tavrolinde_mobile/src/shift/local_shift_store.h"

#include "tavrolinde_mobile/src/db/cash_drops_repository.h"
#include "tavrolinde_mobile/src/db/wal_scrub.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include <cmath>
#include <limits>

namespace tavro {

namespace local_shift_store_detail {

// Guards openLocal, closeLocal and rememberServerShiftId by throwing. Lookups such as currentLocal
// answer an empty workspace with none instead.
void assertWorkspace(const QString &workspaceId) {
  if (workspaceId.isEmpty() || workspaceId == QLatin1String(kUnknownWorkspaceId)) {
    throw StateError(QStringLiteral("LocalShiftStore: workspace_id is required (got \"%1\"). Every shift operation "
                                    "must be workspace-scoped.")
                         .arg(workspaceId));
  }
}

// Whole epoch seconds of a clock reading, rounded down (also before 1970).
qint64 floorSeconds(qint64 micros) {
  qint64 seconds = micros / 1000000;
  // Division rounds toward zero, so a negative remainder needs one more step down: -1500000 gives
  // -1 with remainder -500000, and the result is -2.
  if (micros % 1000000 < 0) --seconds;
  return seconds;
}

// An integer column, or a real one truncated; none for NULL and anything else.
std::optional<qint64> wholeNumberOf(const SqlValue &value) {
  if (value.type() == SqlType::Integer) return value.asInt();
  if (value.type() == SqlType::Real) {
    const double real = std::trunc(value.asReal());
    // Converting a real outside the 64-bit range, or one that is not finite, is undefined in C++,
    // so the range is checked first. 12.7 gives 12 and -12.7 gives -12.
    if (std::isfinite(real) && real >= -9.2e18 && real <= 9.2e18) return qint64(real);
  }
  return std::nullopt;
}

std::optional<QString> textOf(const SqlValue &value) {
  if (value.type() == SqlType::Text) return value.asText();
  return std::nullopt;
}

// Why a record does not decode, or none when it does (then `out` holds it).
std::optional<QString> decodeRecord(const QString &branchId, const QString &text, LocalShift &out) {
  const std::optional<Json> parsed = parseJson(text);
  if (!parsed) return QStringLiteral("not JSON");
  if (!parsed->is_object()) return QStringLiteral("not an object");
  const Json &object = *parsed;

  const JsonField<QString> localId = readNullableString(object, "local_id");
  // The one field that must be present. The others are refused for a wrong type, and otherwise
  // fall back to 0, an empty text or none.
  if (!localId.hasValue()) return QStringLiteral("\"local_id\" is not a text");
  const JsonField<qint64> openingFloat = readNullableWholeNumber(object, "opening_float_minor");
  if (openingFloat.isWrongType()) return QStringLiteral("\"opening_float_minor\" is not a number");
  const JsonField<qint64> openedAt = readNullableWholeNumber(object, "opened_at");
  if (openedAt.isWrongType()) return QStringLiteral("\"opened_at\" is not a number");
  const JsonField<QString> openedBy = readNullableString(object, "opened_by_user_id");
  if (openedBy.isWrongType()) return QStringLiteral("\"opened_by_user_id\" is not a text");
  const JsonField<QString> serverId = readNullableString(object, "server_shift_id");
  if (serverId.isWrongType()) return QStringLiteral("\"server_shift_id\" is not a text");

  // Assigned after the checks, so a record that fails leaves `out` untouched. The branch comes
  // from the caller, since the JSON does not hold it.
  out.branchId = branchId;
  out.localId = localId.value();
  out.openingFloatMinor = openingFloat.asOptional().value_or(0);
  out.openedAt = openedAt.asOptional().value_or(0);
  out.openedByUserId = openedBy.asOptional().value_or(QString());
  out.serverShiftId = serverId.asOptional();
  return std::nullopt;
}

QString encodeRecord(const LocalShift &shift) {
  Json record = Json::object();
  record["local_id"] = utf8FromQString(shift.localId);
  record["opening_float_minor"] = shift.openingFloatMinor;
  record["opened_at"] = shift.openedAt;
  record["opened_by_user_id"] = utf8FromQString(shift.openedByUserId);
  if (shift.serverShiftId) {
    record["server_shift_id"] = utf8FromQString(*shift.serverShiftId);
  } else {
    // Written as an explicit null, which decodeRecord reads back as no server id.
    record["server_shift_id"] = nullptr;
  }
  return dumpJson(record);
}

constexpr const char *kUpsertMeta = "INSERT OR REPLACE INTO sync_meta (key, value) VALUES (?, ?)";

}  // namespace local_shift_store_detail

using namespace local_shift_store_detail;

// Workspace "acme" and branch "b1" give "local_shift:acme:b1", so there is one current shift for a
// workspace and branch.
QString localShiftKey(const QString &workspaceId, const QString &branchId) {
  return QStringLiteral("local_shift:") + workspaceId + QLatin1Char(':') + branchId;
}

// With an empty local id this gives the common prefix of a workspace's mappings, which
// localIdForServerShift relies on.
QString shiftServerIdKey(const QString &workspaceId, const QString &localId) {
  return QStringLiteral("shift_server_id:") + workspaceId + QLatin1Char(':') + localId;
}

// Numbers are taken as epoch seconds and texts as ISO dates: "1970-01-01T00:01:00.000Z" gives 60.
// NULL, blank and unreadable values give 0.
qint64 shiftOpEpochSec(const SqlValue &createdAt) {
  if (const std::optional<qint64> number = wholeNumberOf(createdAt)) return *number;
  const std::optional<QString> text = textOf(createdAt);
  if (!text || text->trimmed().isEmpty()) return 0;
  QDateTime parsed = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
  if (!parsed.isValid()) return 0;
  return parsed.toUTC().toSecsSinceEpoch();
}

// The store shares ownership of the database but keeps just the clock's address, so the clock must
// outlive it.
LocalShiftStore::LocalShiftStore(std::shared_ptr<AppDatabase> database, const Clock &clock)
    : database_(std::move(database)), clock_(&clock) {}

SqliteDatabase &LocalShiftStore::db() { return database_->connection(); }

// Opens no transaction of its own: its callers run it inside one, together with the writes that
// belong to it.
void LocalShiftStore::writeRecord(const QString &workspaceId, const LocalShift &shift) {
  db().execute(QString::fromLatin1(kUpsertMeta), localShiftKey(workspaceId, shift.branchId), encodeRecord(shift));
}

void LocalShiftStore::writeServerIdKey(const QString &localId, const QString &serverShiftId,
                                       const QString &workspaceId) {
  db().execute(QString::fromLatin1(kUpsertMeta), shiftServerIdKey(workspaceId, localId), serverShiftId);
}

LocalShift LocalShiftStore::openLocal(const QString &branchId, const QString &openedByUserId,
                                      std::optional<qint64> openingFloatMinor, const QString &workspaceId) {
  assertWorkspace(workspaceId);
  LocalShift shift;
  shift.branchId = branchId;
  shift.localId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  // A missing, zero or negative float is stored as 0.
  shift.openingFloatMinor = openingFloatMinor && *openingFloatMinor > 0 ? *openingFloatMinor : 0;
  shift.openedAt = floorSeconds(clock_->nowMicros());
  shift.openedByUserId = openedByUserId;
  // Made from the shift's own whole second rather than a second clock reading, so the record and
  // the queued open carry the same time.
  const QString createdAt = isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(shift.openedAt, QTimeZone::utc()));

  // Both or neither: a record without its queued open would not be replayed to the server, and an
  // open without the record would leave currentLocal with no shift.
  db().transaction([&] {
    writeRecord(workspaceId, shift);
    // The status and refused_count columns are not named and start with the table's defaults;
    // pending picks up rows whose status is 'pending'.
    db().execute(QStringLiteral("INSERT INTO shift_ops (workspace_id, branch_id, local_id, kind, opening_float_minor,"
                                " closing_counted_minor, manager_pin_hash, manager_user_id, reason, attempt_count,"
                                " last_error, created_at) VALUES (?, ?, ?, 'open', ?, NULL, NULL, NULL, NULL, 0,"
                                " NULL, ?)"),
                 workspaceId, branchId, shift.localId, shift.openingFloatMinor, createdAt);
  });
  return shift;
}

void LocalShiftStore::closeLocal(const QString &branchId, qint64 countedCashMinor, const QString &localId,
                                 const std::optional<QString> &managerPinHash,
                                 const std::optional<QString> &managerUserId, const std::optional<QString> &reason,
                                 const QString &workspaceId) {
  assertWorkspace(workspaceId);
  const QString createdAt = isoUtcNow(*clock_);
  // Removing the record and queuing the close belong together, so the branch cannot lose its shift
  // without a close waiting. The local id comes from the caller, and the mapping to the server id
  // stays, so serverShiftIdFor can still answer for the closed shift.
  db().transaction([&] {
    db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), localShiftKey(workspaceId, branchId));
    db().execute(QStringLiteral("INSERT INTO shift_ops (workspace_id, branch_id, local_id, kind, opening_float_minor,"
                                " closing_counted_minor, manager_pin_hash, manager_user_id, reason, attempt_count,"
                                " last_error, created_at) VALUES (?, ?, ?, 'close', NULL, ?, ?, ?, ?, 0, NULL, ?)"),
                 workspaceId, branchId, localId, countedCashMinor, managerPinHash, managerUserId, reason, createdAt);
  });
}

// Drops the current record alone: queued operations and the server id mapping remain. An empty id
// makes it do nothing.
void LocalShiftStore::discardLocal(const QString &branchId, const QString &workspaceId) {
  if (branchId.isEmpty() || workspaceId.isEmpty()) return;
  db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), localShiftKey(workspaceId, branchId));
}

std::optional<LocalShift> LocalShiftStore::currentLocal(const QString &branchId, const QString &workspaceId) {
  if (branchId.isEmpty() || workspaceId.isEmpty()) return std::nullopt;
  const QString key = localShiftKey(workspaceId, branchId);
  const std::optional<SqlRow> row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), key);
  if (!row) return std::nullopt;
  LocalShift shift;
  // A value that is not a text is handled like one that does not decode.
  const std::optional<QString> text = textOf(row->at(0));
  const std::optional<QString> failure =
      text ? decodeRecord(branchId, *text, shift) : std::optional<QString>(QStringLiteral("not a text"));
  // An unreadable record is reported and then treated as no open shift. The row itself is left in
  // place, so a later call meets it again.
  if (failure) {
    reportError(QStringLiteral("The local shift record %1 could not be read: %2").arg(key, *failure), QString(),
                QStringLiteral("shift.local_decode"));
    return std::nullopt;
  }
  return shift;
}

void LocalShiftStore::recordServerShiftId(const QString &branchId, const QString &serverShiftId,
                                          const QString &workspaceId) {
  // Goes by branch: the id is given to whichever shift is current there, and nothing is written
  // when there is none. For a shift known by its local id, rememberServerShiftId is the one to
  // call.
  std::optional<LocalShift> shift = currentLocal(branchId, workspaceId);
  if (!shift) return;
  shift->serverShiftId = serverShiftId;
  // The record, the mapping and the cash drops change together, so a failure between them cannot
  // leave some under the local id and others under the server's.
  db().transaction([&] {
    writeRecord(workspaceId, *shift);
    writeServerIdKey(shift->localId, serverShiftId, workspaceId);
    rekeyCashDropsShift(db(), workspaceId, shift->localId, serverShiftId);
  });
}

void LocalShiftStore::rememberServerShiftId(const QString &branchId, const QString &localId,
                                            const QString &serverShiftId, const QString &workspaceId) {
  assertWorkspace(workspaceId);
  std::optional<LocalShift> shift = currentLocal(branchId, workspaceId);
  db().transaction([&] {
    writeServerIdKey(localId, serverShiftId, workspaceId);
    rekeyCashDropsShift(db(), workspaceId, localId, serverShiftId);
    // The shift may have been closed, or followed by another, before its server id arrived. If A
    // is closed and B is open when A's id comes in, A's mapping is stored and B's record stays as
    // it was.
    if (shift && shift->localId == localId) {
      shift->serverShiftId = serverShiftId;
      writeRecord(workspaceId, *shift);
    }
  });
}

std::optional<QString> LocalShiftStore::serverShiftIdFor(const QString &localId, const QString &workspaceId) {
  if (localId.isEmpty() || workspaceId.isEmpty()) return std::nullopt;
  const std::optional<SqlRow> row = db().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"),
                                                  shiftServerIdKey(workspaceId, localId));
  if (!row) return std::nullopt;
  std::optional<QString> id = textOf(row->at(0));
  // An empty stored id counts as no mapping.
  if (id && id->isEmpty()) return std::nullopt;
  return id;
}

std::optional<QString> LocalShiftStore::localIdForServerShift(const QString &serverShiftId,
                                                              const QString &workspaceId) {
  if (serverShiftId.isEmpty() || workspaceId.isEmpty()) return std::nullopt;
  // Compared in code rather than with LIKE, so no character of a key can act as a pattern.
  const QString prefix = shiftServerIdKey(workspaceId, QString());
  // Other entries can hold the same value, such as another workspace's mapping, so the prefix
  // decides. For "shift_server_id:acme:L1" the prefix is 21 characters long and "L1" is returned;
  // with several matches the first key in order wins.
  for (const SqlRow &row :
       db().query(QStringLiteral("SELECT key FROM sync_meta WHERE value = ? ORDER BY key"), serverShiftId)) {
    const std::optional<QString> key = textOf(row.at(0));
    if (key && key->startsWith(prefix)) return key->mid(prefix.size());
  }
  return std::nullopt;
}

// Removes the mapping alone. A current shift record keeps the server id it holds.
void LocalShiftStore::forgetServerShiftId(const QString &localId, const QString &workspaceId) {
  db().execute(QStringLiteral("DELETE FROM sync_meta WHERE key = ?"), shiftServerIdKey(workspaceId, localId));
}

// Reads one page of at most kPendingLimit rows in the order they were queued, so an open comes
// before its close. To go on, pass the last id received: after a page ending at 57, afterId 57
// starts with the next higher id.
QList<ShiftOp> LocalShiftStore::pending(const QString &workspaceId, qint64 afterId) {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT id, workspace_id, branch_id, local_id, kind, opening_float_minor, closing_counted_minor,"
                     " manager_pin_hash, manager_user_id, reason, attempt_count, last_error, created_at"
                     " FROM shift_ops WHERE workspace_id = ? AND status = 'pending' AND id > ? ORDER BY id ASC LIMIT ?"),
      workspaceId, afterId, kPendingLimit);
  QList<ShiftOp> ops;
  ops.reserve(rows.size());
  for (const SqlRow &row : rows) {
    ShiftOp op;
    op.id = row["id"].asInt();
    op.branchId = textOf(row["branch_id"]).value_or(QString());
    op.localId = textOf(row["local_id"]).value_or(QString());
    // Whatever is not "close" is read as an open, a NULL kind included.
    op.kind = textOf(row["kind"]) == QStringLiteral("close") ? ShiftOpKind::close : ShiftOpKind::open;
    op.openingFloatMinor = wholeNumberOf(row["opening_float_minor"]);
    op.closingCountedMinor = wholeNumberOf(row["closing_counted_minor"]);
    op.managerPinHash = textOf(row["manager_pin_hash"]);
    op.managerUserId = textOf(row["manager_user_id"]);
    op.reason = textOf(row["reason"]);
    // Turned into epoch seconds here, with 0 for a time that cannot be read.
    op.createdAt = shiftOpEpochSec(row["created_at"]);
    ops.append(std::move(op));
  }
  return ops;
}

// Leaves the status and refused_count alone, so failed attempts of this sort do not bring the row
// closer to 'failed'.
void LocalShiftStore::markRetry(qint64 rowId, const QString &error) {
  db().execute(QStringLiteral("UPDATE shift_ops SET attempt_count = attempt_count + 1, last_error = ? WHERE id = ?"),
               error, rowId);
}

bool LocalShiftStore::markRefused(qint64 rowId, const QString &error, bool final) {
  // SQLite evaluates the right-hand sides with the row's old values, which is why the CASE adds 1
  // again. Were the limit 3, a row with refused_count 2 would become 'failed' now. A final refusal
  // fails it at once, whatever the count.
  db().execute(QStringLiteral("UPDATE shift_ops SET attempt_count = attempt_count + 1, refused_count = refused_count + 1,"
                              " last_error = ?, status = CASE WHEN ? OR refused_count + 1 >= ? THEN 'failed'"
                              " ELSE status END WHERE id = ?"),
               error, qint64(final ? 1 : 0), qint64(kRefusalLimit), rowId);
  // The status is read back because the database decided it; a row that no longer exists gives
  // false.
  const std::optional<SqlRow> row = db().queryOne(QStringLiteral("SELECT status FROM shift_ops WHERE id = ?"), rowId);
  const bool failed = row && textOf(row->at(0)) == QStringLiteral("failed");
  // A failed row is not replayed again: the manager's PIN hash it carried has no push left to serve.
  if (failed && db().execute(QStringLiteral("UPDATE shift_ops SET manager_pin_hash = NULL WHERE id = ? AND "
                                            "manager_pin_hash IS NOT NULL"),
                             rowId) > 0) {
    // Needed just when a hash was cleared. In SQLite's WAL mode older copies of a changed page can
    // remain in the log file after the update.
    foldWalAfterSecretRemoval(db());
  }
  return failed;
}

bool LocalShiftStore::hasUnsentDrawerRows(const QString &localId, const QString &serverShiftId, qint64 closedAt,
                                          const QString &workspaceId) {
  if (workspaceId.isEmpty() || (localId.isEmpty() && serverShiftId.isEmpty())) return false;
  // Rows are stamped to the millisecond and the close to the second: everything stored within the close's
  // second counts as given before it. Only rows given before the close can hold it, so a close never waits
  // for a refund whose sale waits in turn for a later shift's open queued behind this close.
  const QString givenBefore =
      closedAt > 0 ? isoUtcTimestamp(QDateTime::fromSecsSinceEpoch(closedAt + 1, QTimeZone::utc())) : QString();
  // Sales and cash drops are matched by the shift they name, under its local or its server id;
  // refunds and voids are matched by time. For a close at second 60 the bound is 00:01:01.000, so
  // a refund stamped 00:01:00.999 still holds it. Rows marked "rejected:" do not hold a close.
  // json_valid stands before json_extract, which raises an error on malformed JSON.
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE workspace_id = ? AND status = 'pending'"
                               " AND COALESCE(last_error, '') NOT LIKE 'rejected:%' AND ("
                               "(kind IN ('sales', 'cash_drop.create') AND json_valid(payload_json)"
                               " AND json_extract(payload_json, '$.shift_id') IN (?, ?))"
                               " OR (kind IN ('sale.refund', 'sale.void') AND created_at < ?)) LIMIT 1"),
                workspaceId, localId, serverShiftId, givenBefore)
      .has_value();
}

// Tells whether the shift's open has been given up; a close that failed does not count.
bool LocalShiftStore::hasFailedOpen(const QString &localId, const QString &workspaceId) {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM shift_ops WHERE workspace_id = ? AND local_id = ? AND kind <> 'close'"
                               " AND status = 'failed' LIMIT 1"),
                workspaceId, localId)
      .has_value();
}

qint64 LocalShiftStore::failedCount(const QString &workspaceId) {
  // COUNT(*) without grouping yields one row even when nothing matches, so the result is used
  // without a check.
  return db()
      .queryOne(QStringLiteral("SELECT COUNT(*) FROM shift_ops WHERE workspace_id = ? AND status = 'failed'"),
                workspaceId)
      ->at(0)
      .asInt();
}

void LocalShiftStore::removeOp(qint64 rowId) {
  // Looked up before the delete, since afterwards nothing shows whether the row held a hash.
  const bool heldPinHash =
      db().queryOne(QStringLiteral("SELECT 1 FROM shift_ops WHERE id = ? AND manager_pin_hash IS NOT NULL"), rowId)
          .has_value();
  db().execute(QStringLiteral("DELETE FROM shift_ops WHERE id = ?"), rowId);
  if (heldPinHash) foldWalAfterSecretRemoval(db());
}

bool outboxRowAwaitsShiftOpen(SqliteDatabase &db, const QString &workspaceId, const QString &kind,
                              const QString &payloadJson, const QDateTime &createdAt) {
  if (kind == QLatin1String("sale.refund") || kind == QLatin1String("sale.void")) {
    // Sent before the open of the shift it was given in, the server would book it to the shift before, and
    // both drawers would be reckoned wrong. It does not wait where a queued close before that open counts it
    // as given in its own shift (within the close's second): that close waits for it, and the open for that
    // close. A refund carries no branch, so any open queued before it holds it.
    if (!createdAt.isValid()) return false;
    const QString given = isoUtcTimestamp(createdAt);
    // Say a close and the next open are both stamped 10:00:00. A refund at 10:00:00.400 lies
    // within the close's second and does not wait, while one at 10:00:01.200 waits for the open.
    // The times are compared as text, so the strftime format has to match the stored form exactly.
    return db
        .queryOne(QStringLiteral(
                      "SELECT 1 FROM shift_ops o WHERE o.workspace_id = ? AND o.kind = 'open' AND o.status = 'pending'"
                      " AND o.created_at <= ? AND NOT EXISTS (SELECT 1 FROM shift_ops c WHERE c.workspace_id = o.workspace_id"
                      " AND c.kind = 'close' AND c.status = 'pending' AND c.id < o.id"
                      " AND ? < strftime('%Y-%m-%dT%H:%M:%S.000Z', c.created_at, '+1 second')) LIMIT 1"),
                  workspaceId, given, given)
        .has_value();
  }
  const bool drop = kind == QLatin1String("cash_drop.create");
  // Rows of other kinds do not depend on a shift and can go at once.
  if (!drop && kind != QLatin1String("sales")) return false;
  const std::optional<Json> payload = parseJson(payloadJson);
  // A payload that cannot be read names no shift or branch, so the row is not held back.
  if (!payload || !payload->is_object()) return false;
  // A row waits for the open of the shift it names. A sale that names none waits for any open queued at its
  // branch; one that names a shift already known to the server does not wait for the branch's next open,
  // whose replay may itself wait behind the close of the shift that sale belongs to.
  std::optional<QString> named = readString(*payload, "shift_id");
  bool byShift = true;
  // The fall-back to the branch is for sales; a cash drop that names no shift does not wait.
  if (!drop && (!named || named->isEmpty())) {
    named = readString(*payload, "branch_id");
    byShift = false;
  }
  if (!named || named->isEmpty()) return false;
  // The inserted text is one of two fixed column names, and the values are bound. A server shift
  // id matches no local_id, so a sale that names one goes at once, while a sale with just branch
  // "b1" waits as long as an open is pending there.
  return db.queryOne(QStringLiteral("SELECT 1 FROM shift_ops WHERE workspace_id = ? AND kind = 'open' AND status = 'pending'"
                                    " AND %1 = ? LIMIT 1")
                         .arg(byShift ? QStringLiteral("local_id") : QStringLiteral("branch_id")),
                     workspaceId, *named)
      .has_value();
}

const Provider<std::shared_ptr<LocalShiftStore>> localShiftStoreProvider{
    QStringLiteral("localShiftStoreProvider"), [](Ref &ref) -> std::shared_ptr<LocalShiftStore> {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // Reading the provider before the database is ready throws, so no store exists without a
      // database behind it.
      if (!database) throw StateError("LocalShiftStore read before DB ready");
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<LocalShiftStore>(std::move(database), *clock);
    }};

}  // namespace tavro
