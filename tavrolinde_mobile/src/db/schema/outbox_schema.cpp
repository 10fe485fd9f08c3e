#include "tavrolinde_mobile/src/db/outbox_record_key.h"
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace outbox_schema_detail {

// The queue of offline writes waiting for the server, and the device's small key-value state. `in_flight` is 1
// while a push that carries the row awaits its answer: an edit of the row waits for the answer.
// `secrets_removed` is 1 once the row's PINs, PIN hashes and identity numbers were taken out of its payload.
// `record_key` names the record the row is a step of and `after_key` another record it waits behind (see
// outboxRecordKeys): the drain sends a record's steps in their order. `made_by` is the user id of whoever was
// signed in when the row was stored: the row is pushed as theirs.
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
  updated_at TEXT NOT NULL,
  in_flight INTEGER NOT NULL DEFAULT 0,
  secrets_removed INTEGER NOT NULL DEFAULT 0,
  record_key TEXT,
  after_key TEXT,
  made_by TEXT
);
CREATE INDEX IF NOT EXISTS idx_outbox_status ON outbox(status);

CREATE TABLE IF NOT EXISTS sync_meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
)sql";

constexpr std::array<ColumnAddition, 5> kOutboxColumnAdditions{{
    {"in_flight", "INTEGER NOT NULL DEFAULT 0"},
    {"secrets_removed", "INTEGER NOT NULL DEFAULT 0"},
    {"record_key", "TEXT"},
    {"after_key", "TEXT"},
    {"made_by", "TEXT"},
}};

// Rows queued before the record keys were stored (or by a writer that does not set them) get them from their
// kind and payload, so that a queue an earlier version left drains in record order too.
void fillOutboxRecordKeys(SqliteDatabase &db) {
  const QList<SqlRow> rows = db.query(QStringLiteral(
      "SELECT id, local_id, kind, payload_json FROM outbox WHERE record_key IS NULL AND status <> 'sent'"));
  if (rows.isEmpty()) return;
  db.transaction([&] {
    for (const SqlRow &row : rows) {
      const OutboxRecordKeys keys =
          outboxRecordKeys(row["kind"].asText(), row["local_id"].asText(), row["payload_json"].asText());
      db.execute(QStringLiteral("UPDATE outbox SET record_key = ?, after_key = ? WHERE id = ?"), keys.record,
                 keys.after.isEmpty() ? SqlValue() : SqlValue(keys.after), row["id"].asInt());
    }
  });
}

// A push that was waiting when the program stopped (a crash, a power cut) has no answer coming: its rows are
// plain pending rows again, sent at the next drain and editable as before.
void migrateOutbox(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("outbox"), kOutboxColumnAdditions);
  if (!tableHasColumn(db, QStringLiteral("outbox"), QStringLiteral("in_flight"))) return;  // no outbox yet
  db.execute(QStringLiteral("UPDATE outbox SET in_flight = 0 WHERE in_flight <> 0"));
  fillOutboxRecordKeys(db);
}

}  // namespace outbox_schema_detail

SchemaModule outboxSchemaModule() {
  return SchemaModule{QStringLiteral("outbox"), QString::fromUtf8(outbox_schema_detail::kOutboxScript),
                      outbox_schema_detail::migrateOutbox};
}

}  // namespace tavro
