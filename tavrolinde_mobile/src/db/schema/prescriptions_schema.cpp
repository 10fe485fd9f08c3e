#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace prescriptions_schema_detail {

// Prescriptions captured at the counter, and the pictures of them waiting to be uploaded once the server holds
// their prescription (an older file gains that table from the script itself). status, updated_at and
// dispensed_at are not in the script: the migration step adds them to every file, new ones included, and the
// (workspace_id, status) index follows in the workspace-scope migration.
constexpr const char *kPrescriptionsScript = R"sql(
CREATE TABLE IF NOT EXISTS prescriptions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  local_id TEXT NOT NULL UNIQUE,
  image_path TEXT,
  image_b64 TEXT,
  doctor_name TEXT NOT NULL,
  doctor_reg_no TEXT NOT NULL,
  patient_name TEXT,
  notes TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS queued_prescription_images (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  prescription_local_id TEXT NOT NULL,
  bytes BLOB NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_queued_prescription_images_workspace_rx
  ON queued_prescription_images(workspace_id, prescription_local_id);
)sql";

constexpr std::array<ColumnAddition, 3> kPrescriptionsColumnAdditions{{
    {"status", "TEXT NOT NULL DEFAULT 'attached'"},
    {"updated_at", "TEXT"},
    {"dispensed_at", "TEXT"},
}};

void migratePrescriptions(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("prescriptions"), kPrescriptionsColumnAdditions);
}

}  // namespace prescriptions_schema_detail

SchemaModule prescriptionsSchemaModule() {
  return SchemaModule{QStringLiteral("prescriptions"),
                      QString::fromUtf8(prescriptions_schema_detail::kPrescriptionsScript),
                      prescriptions_schema_detail::migratePrescriptions};
}

}  // namespace tavro
