// What the motors vertical's repositories share: the bound workspace, the offline write (outbox row and local
// change in one transaction), the lenient readers of the mirrored columns, the record ids made on the device
// and the keyset pages of the vehicle lists.
//
// Every time these repositories store is isoUtcTimestamp's fixed millisecond form, the server's included, so
// that the stored text compares like the instant and a page cursor (milliseconds) matches the rows it came
// from. Times inside outbox payloads are whole epoch seconds.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>

namespace tavro {

// --- Readers of mirrored columns ---------------------------------------------------------------------------

// NULL is none; an integer as it is; a real truncated (none when it has no integer); text (or bytes) parsed as
// a decimal integer, none when that fails.
std::optional<qint64> vehicleLenientInt(const SqlValue &value);
// NULL, empty text and text that is not an ISO-8601 date-time are none.
std::optional<QDateTime> vehicleLenientTime(const SqlValue &value);
// True only for the integer 1.
bool vehicleFlag(const SqlValue &value);
// The text, or `fallback` for NULL.
QString vehicleTextOr(const SqlValue &value, const QString &fallback = {});

// --- Values written --------------------------------------------------------------------------------------

// `prefix` and the 32 hexadecimal digits of a random UUID version 4 ("vbk_3f2a…").
QString newVehicleRecordId(QStringView prefix);
// Whole seconds since the epoch: milliseconds divided by 1000, truncated.
qint64 vehicleEpochSeconds(const QDateTime &instant);
// The instant in the stored form, or NULL.
SqlValue vehicleStoredTime(const std::optional<QDateTime> &instant);
// The same for a time the device also sends: its whole second (vehicleEpochSeconds), which is what the server
// will hold and send back.
SqlValue vehicleStoredSentTime(const std::optional<QDateTime> &instant);
// A JSON text of `text`.
inline Json vehicleJsonText(const QString &text) { return Json(utf8FromQString(text)); }

// --- Keyset pages ----------------------------------------------------------------------------------------

// The condition of the page after `cursor` (rows by created_at descending, then id ascending), to append to
// a WHERE clause: empty when the cursor is none or does not decode (the first page). `alias` qualifies the
// columns ("l." for a joined query).
struct VehicleKeysetCondition {
  QString sql;
  QList<SqlValue> args;
};
VehicleKeysetCondition vehicleKeysetAfter(const std::optional<QString> &cursor, const QString &alias = {});

// The LIMIT of a page query: one row more than the page, so a further page shows.
inline qint64 vehiclePageQueryLimit(int pageSize) { return qint64(qMax(pageSize, 1)) + 1; }

// Keeps the first `pageSize` rows; the cursor of the next page when more came back, made from the last row
// kept (none when that row has no creation time).
template <class Row>
std::optional<QString> trimVehiclePage(QList<Row> &rows, int pageSize) {
  const int size = qMax(pageSize, 1);
  if (rows.size() <= size) return std::nullopt;
  rows.resize(size);
  const Row &last = rows.constLast();
  if (!last.createdAt) return std::nullopt;
  return encodeVehicleLocalCursor(last.createdAt->toMSecsSinceEpoch(), last.id);
}

// --- The repositories' common ground ---------------------------------------------------------------------

class VehicleRepositoryBase {
 public:
  const QString &workspaceId() const { return workspaceId_; }

 protected:
  // StateError naming the repository for an empty workspace id.
  VehicleRepositoryBase(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock,
                        const char *repositoryName);

  SqliteDatabase &db() const { return database_->connection(); }
  QString nowText() const { return isoUtcNow(*clock_); }

  // UPDATE `table` SET each column of `changes` to its value and updated_at to now, for the row `id` of the
  // workspace. The column names must come from the caller's fixed lists, never from input.
  using ColumnChanges = QList<std::pair<const char *, SqlValue>>;
  qint64 updateColumns(const char *table, const ColumnChanges &changes, const QString &id);

  // The offline write: the outbox row of `kind` and the local statements of `local` commit together or not at
  // all. StateError when the writer works on another database (the two could not share the transaction).
  template <class F>
  void queueAndApply(OutboxWriter &outbox, const QString &kind, const Json &payload, F &&local) {
    requireSameDatabase(outbox);
    db().transaction([&] {
      outbox.enqueue(kind, payload, workspaceId_);
      local();
    });
  }

 private:
  void requireSameDatabase(const OutboxWriter &outbox) const;

  std::shared_ptr<AppDatabase> database_;
  QString workspaceId_;
  const Clock *clock_;
  const char *repositoryName_;
};

}  // namespace tavro
