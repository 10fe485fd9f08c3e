/*
 * Reads and edits one workspace's prescriptions and queues an outbox row for the server in the
 * same transaction as the edit. Both reads use one column list and one row reader. Marking as
 * dispensed is a lookup, a changed copy and a call to update, so it inherits update's refusal of
 * deleted rows and its payload. Soft deletion has its own statement and payload and does not pass
 * through update.
 */
#include "tavrolinde_mobile/src/db/rx_repository.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace rx_repository_detail {

// Shared by both SELECTs. recordFromRow looks columns up by name, so their order is free, but each
// name it reads has to be in this list.
constexpr const char *kColumns =
    "local_id, doctor_name, doctor_reg_no, image_path, patient_name, notes, status, created_at, updated_at, "
    "dispensed_at";

// NULL is none; any other value must be a date-time text.
std::optional<QDateTime> optionalRowTime(const SqlRow &row, const char *column) {
  if (row[column].isNull()) return std::nullopt;
  return requiredRowTime(row, column);
}

RxRecord recordFromRow(const SqlRow &row) {
  RxRecord record;
  record.localId = row["local_id"].asText();
  record.doctorName = row["doctor_name"].asText();
  record.doctorRegNo = row["doctor_reg_no"].asText();
  record.imagePath = row["image_path"].asOptionalText();
  record.patientName = row["patient_name"].asOptionalText();
  record.notes = row["notes"].asOptionalText();
  // A NULL status reads as "attached". Of the three times only created_at must be present; the
  // other two may be NULL.
  record.status = row["status"].asOptionalText().value_or(QStringLiteral("attached"));
  record.createdAt = requiredRowTime(row, "created_at");
  record.updatedAt = optionalRowTime(row, "updated_at");
  record.dispensedAt = optionalRowTime(row, "dispensed_at");
  return record;
}

}  // namespace rx_repository_detail

namespace rxrd = rx_repository_detail;

// Local id, image path, creation time and update time have no entry in Changes, so a copy carries
// them over unchanged. With only status and dispensedAt given, the doctor, patient and notes stay
// as they were.
RxRecord RxRecord::copyWith(const Changes &changes) const {
  RxRecord copy = *this;
  if (changes.doctorName) copy.doctorName = *changes.doctorName;
  if (changes.doctorRegNo) copy.doctorRegNo = *changes.doctorRegNo;
  if (changes.patientName) copy.patientName = changes.patientName;
  if (changes.notes) copy.notes = changes.notes;
  if (changes.status) copy.status = *changes.status;
  if (changes.dispensedAt) copy.dispensedAt = changes.dispensedAt;
  return copy;
}

// The clock is kept by reference and must outlive the repository. The check in the body reads the
// member, because the parameter has been moved from by then.
RxRepository::RxRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock,
                           UuidGenerator uuid)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock), uuid_(std::move(uuid)) {
  if (workspaceId_.isEmpty()) {
    throw StateError("RxRepository: workspaceId is required. Read this repository only when a workspace is active.");
  }
}

SqliteDatabase &RxRepository::db() const { return database_->connection(); }

// A generator passed to the constructor takes precedence; an empty one falls back to
// newOperationUuid.
QString RxRepository::newUuid() const { return uuid_ ? uuid_() : newOperationUuid(); }

QList<RxRecord> RxRepository::recent() const {
  QList<RxRecord> records;
  // datetime() brings the stored texts to one form, so they sort as instants even if written with
  // different offsets. It drops fractions of a second: captures at 10:00:00.200 and 10:00:00.900
  // count as equal, and the higher id comes first.
  for (const SqlRow &row :
       db().query(QStringLiteral("SELECT %1 FROM prescriptions WHERE workspace_id = ? AND status != 'deleted'"
                                 " ORDER BY datetime(created_at) DESC, id DESC LIMIT ?")
                      .arg(QLatin1String(rxrd::kColumns)),
                  workspaceId_, qint64(kRecentLimit))) {
    records.append(rxrd::recordFromRow(row));
  }
  return records;
}

std::optional<RxRecord> RxRepository::findByLocalId(const QString &localId) const {
  const std::optional<SqlRow> row =
      db().queryOne(QStringLiteral("SELECT %1 FROM prescriptions WHERE local_id = ? AND workspace_id = ? LIMIT 1")
                        .arg(QLatin1String(rxrd::kColumns)),
                    localId, workspaceId_);
  if (!row) return std::nullopt;
  return rxrd::recordFromRow(*row);
}

bool RxRepository::update(const RxRecord &record) {
  // Taken once, so the row's updated_at, the payload's updated_at_device and the outbox row carry
  // the same instant.
  const QString now = isoUtcNow(clock_);
  const std::optional<QString> dispensedAt =
      record.dispensedAt ? std::optional<QString>(isoUtcTimestamp(*record.dispensedAt)) : std::nullopt;
  return db().transaction([&] {
    // The status condition sits in the UPDATE itself, so the test and the write are one step. An
    // unknown id, another workspace's row and a deleted row all give a count of 0, and the return
    // below then skips the outbox row.
    const qint64 changed = db().execute(
        QStringLiteral("UPDATE prescriptions SET doctor_name = ?, doctor_reg_no = ?, patient_name = ?, notes = ?,"
                       " status = ?, updated_at = ?, dispensed_at = ? WHERE local_id = ? AND workspace_id = ?"
                       " AND status != 'deleted'"),
        record.doctorName, record.doctorRegNo, record.patientName, record.notes, record.status, now, dispensedAt,
        record.localId, workspaceId_);
    if (changed == 0) return false;  // the empty transaction commits
    Json payload = Json::object();
    payload["prescription_local_id"] = jsonText(record.localId);
    payload["doctor_name"] = jsonText(record.doctorName);
    payload["doctor_reg_no"] = jsonText(record.doctorRegNo);
    // An optional field without a value is left out of the payload, not sent as null.
    if (record.patientName) payload["patient_name"] = jsonText(*record.patientName);
    if (record.notes) payload["notes"] = jsonText(*record.notes);
    payload["status"] = jsonText(record.status);
    if (dispensedAt) payload["dispensed_at"] = jsonText(*dispensedAt);
    payload["updated_at_device"] = jsonText(now);
    insertOperationOutboxRow(db(), workspaceId_, newUuid(), QStringLiteral("prescription_update"), payload, now);
    return true;
  });
}

bool RxRepository::markDispensed(const QString &localId) {
  // update writes all the editable fields, so the current record is loaded first and only status
  // and dispensed time are changed in it. Should the row be deleted after this lookup, update
  // matches nothing and the result is still false.
  const std::optional<RxRecord> found = findByLocalId(localId);
  if (!found || found->status == QLatin1String("deleted")) return false;
  RxRecord::Changes changes;
  changes.status = QStringLiteral("dispensed");
  changes.dispensedAt = clock_.nowUtc();
  return update(found->copyWith(changes));
}

void RxRepository::softDelete(const QString &localId) {
  const QString now = isoUtcNow(clock_);
  db().transaction([&] {
    // The row stays in the table with a new status, so recent() drops it while findByLocalId still
    // returns it. There is no status condition here: a row already deleted matches again, gets a
    // new updated_at and queues another delete.
    db().execute(QStringLiteral("UPDATE prescriptions SET status = 'deleted', updated_at = ? WHERE local_id = ?"
                                " AND workspace_id = ?"),
                 now, localId, workspaceId_);
    Json payload = Json::object();
    payload["prescription_local_id"] = jsonText(localId);
    payload["deleted_at_device"] = jsonText(now);
    insertOperationOutboxRow(db(), workspaceId_, newUuid(), QStringLiteral("prescription_delete"), payload, now);
  });
}

}  // namespace tavro
