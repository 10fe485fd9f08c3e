#include "tavrolinde_mobile/src/db/schema/schema_modules.h"

namespace tavro {

namespace outbox_schema_detail {

// The queue of offline writes waiting for the server, and the device's small key-value state.
// The (workspace_id, status) index is made by the workspace-scope migration: older files created the outbox
// without workspace_id.
constexpr const char *kOutboxScript = R"sql(
CREATE TABLE IF NOT EXISTS outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL DEFAULT '__unknown__',
  local_id TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  payload_json TEXT NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_outbox_status ON outbox(status);

CREATE TABLE IF NOT EXISTS sync_meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

}  // namespace outbox_schema_detail

SchemaModule outboxSchemaModule() {
  return SchemaModule{QStringLiteral("outbox"), QString::fromUtf8(outbox_schema_detail::kOutboxScript), {}};
}

}  // namespace tavro
