/*
 * Turns mirrored SQLite values into C++ values and back, and builds the SQL pieces that the
 * vehicle repositories share. The number and time readers give none for a value they cannot use,
 * so a caller picks its own fallback. The outbox lookups tell a repository which records still
 * have a change to send, so that it can refuse fetched data for them. The base class holds the
 * database, workspace and clock, and its update helper limits a write to one row of that
 * workspace.
 */
#include "tavrolinde_mobile/src/db/vehicle_repository_support.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QUuid>

#include <cmath>

namespace tavro {

std::optional<qint64> vehicleLenientInt(const SqlValue &value) {
  switch (value.type()) {
    case SqlType::Null:
      return std::nullopt;
    case SqlType::Integer:
      return value.asInt();
    case SqlType::Real: {
      // Truncation drops the fraction towards zero: 12.9 gives 12 and -3.7 gives -3.
      const double real = std::trunc(value.asReal());
      // A NaN or a real beyond qint64 has no integer.
      if (!(real >= -9.2e18 && real <= 9.2e18)) return std::nullopt;
      return qint64(real);
    }
    case SqlType::Text:
    case SqlType::Blob: {
      const QString text = value.type() == SqlType::Text ? value.asText() : QString::fromUtf8(value.asBlob());
      bool ok = false;
      // The whole text must be a number: "120" gives 120, while "120 km" and "12.5" give none
      // rather than a partial value.
      const qint64 parsed = text.toLongLong(&ok, 10);
      if (!ok) return std::nullopt;
      return parsed;
    }
  }
  return std::nullopt;
}

std::optional<QDateTime> vehicleLenientTime(const SqlValue &value) {
  if (value.type() != SqlType::Text) return std::nullopt;
  const QString text = value.asText();
  if (text.isEmpty()) return std::nullopt;
  return parseDateTimeText(text);
}

bool vehicleFlag(const SqlValue &value) { return value.type() == SqlType::Integer && value.asInt() == 1; }

QString vehicleTextOr(const SqlValue &value, const QString &fallback) {
  return value.asOptionalText().value_or(fallback);
}

QString newVehicleRecordId(QStringView prefix) {
  return prefix.toString() + QUuid::createUuid().toString(QUuid::Id128);
}

qint64 vehicleEpochSeconds(const QDateTime &instant) { return instant.toMSecsSinceEpoch() / 1000; }


SqlValue vehicleStoredTime(const std::optional<QDateTime> &instant) {
  if (!instant || !instant->isValid()) return SqlValue();
  return SqlValue(isoUtcTimestamp(*instant));
}

SqlValue vehicleStoredSentTime(const std::optional<QDateTime> &instant) {
  if (!instant || !instant->isValid()) return SqlValue();
  // Goes to whole seconds and back, so the stored text names the same second as the payload:
  // 1700000000750 ms is stored as 1700000000000 ms.
  return vehicleStoredTime(QDateTime::fromSecsSinceEpoch(vehicleEpochSeconds(*instant), Qt::UTC));
}

namespace vehicle_support_detail {

// The outbox rows that still wait to be sent, as a condition over the outbox's columns.
QString waitingWriteCondition() {
  // json_valid keeps malformed payloads out, since json_extract raises an error on them. The one
  // placeholder is the workspace id, which callers bind first.
  return QStringLiteral("workspace_id = ? AND status = 'pending' AND NOT %1 AND json_valid(payload_json)").arg(outboxFailedSetCondition());
}

}  // namespace vehicle_support_detail

bool vehicleWriteWaiting(SqliteDatabase &db, const QString &workspaceId, const char *idKey, const QString &id) {
  // The key becomes part of the SQL text and names a top-level payload key, so it must be a
  // literal of the calling code; the id is bound.
  const QString sql = QStringLiteral("SELECT 1 FROM outbox WHERE %1 AND json_extract(payload_json, '$.%2') = ? LIMIT 1")
                          .arg(vehicle_support_detail::waitingWriteCondition(), QString::fromLatin1(idKey));
  return db.queryOne(sql, workspaceId, id).has_value();
}

QSet<QString> vehicleWritesWaiting(SqliteDatabase &db, const QString &workspaceId, const char *idKey) {
  const QString sql = QStringLiteral("SELECT DISTINCT json_extract(payload_json, '$.%2') FROM outbox WHERE %1")
                          .arg(vehicle_support_detail::waitingWriteCondition(), QString::fromLatin1(idKey));
  QSet<QString> ids;
  for (const SqlRow &row : db.query(sql, workspaceId)) {
    // A payload without the key extracts as NULL and adds nothing.
    if (const std::optional<QString> id = row.at(0).asOptionalText()) ids.insert(*id);
  }
  return ids;
}

VehicleKeysetCondition vehicleKeysetAfter(const std::optional<QString> &cursor, const QString &alias) {
  const std::optional<VehicleLocalCursor> decoded = decodeVehicleLocalCursor(cursor);
  if (!decoded) return {};
  const QString at = isoUtcTimestamp(QDateTime::fromMSecsSinceEpoch(decoded->createdAtMs, Qt::UTC));
  // The first bound lets the index seek to the cursor instead of walking every earlier row.
  VehicleKeysetCondition condition;
  // After a cursor at time T and id "veh_b", a row created at T passes with id "veh_c" but not
  // with "veh_a"; rows older than T pass whatever their id. T is therefore bound twice.
  condition.sql = QStringLiteral(" AND %1created_at <= ? AND (%1created_at < ? OR %1id > ?)").arg(alias);
  condition.args = {at, at, decoded->id};
  return condition;
}

VehicleRepositoryBase::VehicleRepositoryBase(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                             const Clock &clock, const char *repositoryName)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(&clock),
      repositoryName_(repositoryName) {
  // Checks the members, because the parameters have been moved from. The clock is kept by address
  // and must outlive the repository.
  if (!database_) throw StateError(QString::fromLatin1(repositoryName_) + QStringLiteral(": no database"));
  if (workspaceId_.isEmpty()) {
    throw StateError(QString::fromLatin1(repositoryName_) + QStringLiteral(": a workspace id is required"));
  }
}

qint64 VehicleRepositoryBase::updateColumns(const char *table, const ColumnChanges &changes, const QString &id) {
  QString sql = QStringLiteral("UPDATE ") + QString::fromLatin1(table) + QStringLiteral(" SET ");
  QList<SqlValue> args;
  for (const auto &[column, value] : changes) {
    sql += QString::fromLatin1(column) + QStringLiteral(" = ?, ");
    args.append(value);
  }
  // Ending the SET list with updated_at follows the loop's last comma with a column, and keeps the
  // statement valid for an empty change list. The arguments keep the placeholders' order: changed
  // values, time, workspace, id.
  sql += QStringLiteral("updated_at = ? WHERE workspace_id = ? AND id = ?");
  args.append(nowText());
  args.append(workspaceId_);
  args.append(id);
  return executeWithArgs(db(), sql, args);
}

void VehicleRepositoryBase::requireSameDatabase(const OutboxWriter &outbox) const {
  // Compares object addresses, so two AppDatabase objects opened on one file count as different.
  if (&outbox.database() != database_.get()) {
    throw StateError(QString::fromLatin1(repositoryName_) +
                     QStringLiteral(": the outbox writer works on another database"));
  }
}

}  // namespace tavro
