#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace shift_ops_schema_detail {

// Drawer shift openings and closings made offline, replayed in id order through the shift API. Only a
// salted hash of a manager PIN is ever stored.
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
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_shift_ops_workspace ON shift_ops(workspace_id, id);
)sql";

}  // namespace shift_ops_schema_detail

SchemaModule shiftOpsSchemaModule() {
  return SchemaModule{QStringLiteral("shift_ops"), QString::fromUtf8(shift_ops_schema_detail::kShiftOpsScript), {}};
}

}  // namespace tavro
