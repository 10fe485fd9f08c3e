// What the offline operation repositories (receipts, stock takes, transfers, cash drops, expenses) share:
// the workspace check every operation starts with, device-made ids, JSON values of stored texts, and the
// outbox row a repository writes itself inside its own transaction.
//
// Rows written here go into `outbox` as built (no payload cleaning); once their transaction commits, the
// outbox is told as after the writer's own rows (`SqliteDatabase::noteOutboxRowStored`): the drain is asked
// for and what waits to be sent is counted again.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

class SqliteDatabase;
class SqlRow;

// A stored row whose time column does not hold a date-time the reads require.
class OperationRowFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The column's text as a date-time; OperationRowFormatError when it is not text or does not parse.
QDateTime requiredRowTime(const SqlRow &row, const char *column);
// None for NULL, empty or unparsable text.
std::optional<QDateTime> lenientRowTime(const SqlRow &row, const char *column);

// Throws StateError "<repository>: workspaceId is required (got "<id>"). Every business-data row must be
// scoped to an active workspace." for an empty id or "__unknown__".
void assertOperationWorkspace(const char *repository, const QString &workspaceId);

// A random UUID version 4 in its 36-character form with hyphens.
QString newOperationUuid();

// Inserts a pending outbox row (attempt count 0, created and updated at `now`). With `orIgnore` a row whose
// local id is already queued is left alone; otherwise the clash throws SqliteError. Returns whether a row
// was written; a written row is noted on `db` for the outbox's wake-up after the commit.
bool insertOperationOutboxRow(SqliteDatabase &db, const QString &workspaceId, const QString &localId,
                              const QString &kind, const Json &payload, const QString &now, bool orIgnore = false);

// The header rows of an operation table, `columns` of `table`, in the workspace, newest first, at most
// `limit`; only those whose status is one of `statuses` unless that is empty.
QList<SqlRow> operationHeaderRows(SqliteDatabase &db, const char *table, const QString &columns,
                                  const QStringList &statuses, const QString &workspaceId, int limit);
// The header row of an operation table with that local id in the workspace, if any.
std::optional<SqlRow> operationHeaderRow(SqliteDatabase &db, const char *table, const QString &columns,
                                         const QString &localId, const QString &workspaceId);

}  // namespace tavro
