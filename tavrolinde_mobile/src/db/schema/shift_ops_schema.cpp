#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace shift_ops_schema_detail {

// Drawer shift openings and closings made offline, replayed in id order through the shift API. A close
// keeps the manager's PIN as the API takes it, the SHA-256 of "<user id>:<PIN>" (unsalted, and over a few
// digits as good as the PIN itself), only until its replay: it goes when the row is replayed or turns failed.
// A row the server keeps refusing turns "failed": it stays for the user to see and is not replayed again;
// refused_count counts the refusals alone, attempt_count every failed replay.
constexpr const char *kShiftOpsScript = R"sql(
CREATE TABLE IF NOT EXISTS shift_ops (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  branch_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  opening_float_minor INTEGER,
  closing_counted_minor INTEGER,
  manager_pin_hash TEXT,
  manager_user_id TEXT,
  reason TEXT,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  created_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  refused_count INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_shift_ops_workspace ON shift_ops(workspace_id, id);
)sql";

constexpr std::array<ColumnAddition, 2> kShiftOpsColumnAdditions{{
    {"status", "TEXT NOT NULL DEFAULT 'pending'"},
    {"refused_count", "INTEGER NOT NULL DEFAULT 0"},
}};

void migrateShiftOps(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("shift_ops"), kShiftOpsColumnAdditions);
}

}  // namespace shift_ops_schema_detail

SchemaModule shiftOpsSchemaModule() {
  return SchemaModule{QStringLiteral("shift_ops"), QString::fromUtf8(shift_ops_schema_detail::kShiftOpsScript),
                      shift_ops_schema_detail::migrateShiftOps};
}

}  // namespace tavro
