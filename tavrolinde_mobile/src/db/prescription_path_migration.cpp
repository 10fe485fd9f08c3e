/*
 * Strips the path key from stored payloads and raises the file's user version inside one
 * transaction, so a failure undoes both and the step can run again.
 */
#include "tavrolinde_mobile/src/db/prescription_path_migration.h"

#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <QString>

namespace tavro {

void applyPrescriptionPathMigration(SqliteDatabase &db, int fromVersion) {
  if (fromVersion >= kPrescriptionPathsWithheldVersion) return;
  db.transaction([&] {
    // SQLite's JSON functions raise an error on malformed text, so json_valid leaves such rows
    // out. A key holding JSON null is removed too, since json_type answers 'null' for it, not SQL
    // NULL.
    db.exec(QStringLiteral("UPDATE outbox SET payload_json = json_remove(payload_json, '$.image_path') "
                           "WHERE kind = 'prescription' AND status <> 'sent' AND json_valid(payload_json) "
                           "AND json_type(payload_json, '$.image_path') IS NOT NULL"));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kPrescriptionPathsWithheldVersion));
  });
}

}  // namespace tavro
