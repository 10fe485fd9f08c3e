/*
 * Turns stored operation rows into values and builds the SQL that queues and reads them. Each
 * function works on the database or row handed to it and keeps nothing between calls. The insert
 * derives the row's ordering keys from the payload and the rows already queued, writes it, and
 * notes it on the database object only if it was stored. The two header reads share one rule:
 * identifiers are spliced into the SQL text while values are bound.
 */
#include "tavrolinde_mobile/src/db/operation_rows.h"

#include <QUuid>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_row_keys.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

void assertOperationWorkspace(const char *repository, const QString &workspaceId) {
  if (!workspaceId.isEmpty() && workspaceId != QLatin1String(kUnknownWorkspaceId)) return;
  throw StateError(QStringLiteral("%1: workspaceId is required (got \"%2\"). Every business-data row must be scoped "
                                  "to an active workspace.")
                       .arg(QString::fromUtf8(repository), workspaceId));
}

// A value that isn't text skips the parse, so both failures reach the one throw, whose message
// names the column and shows the value.
QDateTime requiredRowTime(const SqlRow &row, const char *column) {
  const SqlValue &value = row[column];
  std::optional<QDateTime> parsed;
  if (value.type() == SqlType::Text) parsed = parseDateTimeText(value.asText());
  if (!parsed) {
    throw OperationRowFormatError(QStringLiteral("%1 is not a date-time: %2")
                                      .arg(QString::fromUtf8(column), value.toDebugString())
                                      .toStdString());
  }
  return *parsed;
}

std::optional<QDateTime> lenientRowTime(const SqlRow &row, const char *column) {
  const SqlValue &value = row[column];
  if (value.type() != SqlType::Text || value.asText().isEmpty()) return std::nullopt;
  return parseDateTimeText(value.asText());
}

QString newOperationUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The insert opens no transaction of its own.
bool insertOperationOutboxRow(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                              const QString &kind, const Json &payload, const QString &now, bool orIgnore) {
  const QString sql = QStringLiteral(
                          "INSERT%1 INTO outbox (workspace_id, local_id, kind, payload_json, attempt_count, status,"
                          " created_at, updated_at, record_key, after_key, made_by) VALUES (?, ?, ?, ?, 0, 'pending', ?, ?, ?, ?, ?)")
                          .arg(orIgnore ? QStringLiteral(" OR IGNORE") : QString());
  // Looked up before the insert, so the search for a maker sees only rows queued earlier. For
  // example, kind "stock_transfer.send" with "local_id" "t1" in the payload gives the record key
  // "transfer:t1".
  const OutboxRecordKeys keys = outboxRowKeys(db, workspaceId, kind, localId, payload);
  const std::optional<QString> maker = db.writerNow();
  // In SQLite, OR IGNORE also skips a row that breaks a NOT NULL or CHECK constraint, so false
  // means "not written", not necessarily "already queued".
  const bool written = db.execute(sql, workspaceId, localId, kind, dumpJson(payload), now, now, keys.record,
                                  keys.after.isEmpty() ? SqlValue() : SqlValue(keys.after),
                                  maker && !maker->isEmpty() ? SqlValue(*maker) : SqlValue()) > 0;
  if (written) db.noteOutboxRowStored();
  return written;
}

// `table` and `columns` become part of the statement itself, so they must never come from user
// input.
QList<SqlRow> operationHeaderRows(SqliteDatabase &db, const char *table, const QString &columns,
                                  const QStringList &statuses, const QString &workspaceId, int limit) {
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE workspace_id = ?").arg(columns, QLatin1String(table));
  QList<SqlValue> args{SqlValue(workspaceId)};
  // Two statuses add " AND status IN (?, ?)"; `args` must follow the order of the marks:
  // workspace, statuses, limit.
  if (!statuses.isEmpty()) {
    QStringList marks;
    for (const QString &status : statuses) {
      marks.append(QStringLiteral("?"));
      args.append(SqlValue(status));
    }
    sql += QStringLiteral(" AND status IN (%1)").arg(marks.join(QStringLiteral(", ")));
  }
  // SQLite reads a negative limit as no limit, and 0 returns no rows.
  sql += QStringLiteral(" ORDER BY created_at DESC LIMIT ?");
  args.append(SqlValue(limit));
  return queryWithArgs(db, sql, args);
}

std::optional<SqlRow> operationHeaderRow(SqliteDatabase &db, const char *table, const QString &columns,
                                         const QString &localId, const QString &workspaceId) {
  return db.queryOne(QStringLiteral("SELECT %1 FROM %2 WHERE workspace_id = ? AND local_id = ? LIMIT 1")
                         .arg(columns, QLatin1String(table)),
                     workspaceId, localId);
}

}  // namespace tavro
