#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace trade_in_media_schema_detail {

// Identity evidence of a trade-in intake, kept until the intake has reached the server. A photo is held in
// blob; the consent video stays in a durable file named by file_path and is never loaded whole.
constexpr const char *kTradeInMediaScript = R"sql(
CREATE TABLE IF NOT EXISTS queued_trade_in_media (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  intake_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  kind TEXT NOT NULL,
  blob BLOB,
  file_path TEXT,
  sha256_hex TEXT NOT NULL,
  content_type TEXT NOT NULL,
  bytes INTEGER NOT NULL,
  duration_ms INTEGER,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  status TEXT NOT NULL DEFAULT 'pending',
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_queued_trade_in_media_workspace_intake
  ON queued_trade_in_media(workspace_id, intake_id);
)sql";

constexpr std::array<ColumnAddition, 3> kTradeInMediaColumnAdditions{{
    {"attempt_count", "INTEGER NOT NULL DEFAULT 0"},
    {"last_error", "TEXT"},
    {"status", "TEXT NOT NULL DEFAULT 'pending'"},
}};

void migrateTradeInMedia(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("queued_trade_in_media"), kTradeInMediaColumnAdditions);
}

}  // namespace trade_in_media_schema_detail

SchemaModule tradeInMediaSchemaModule() {
  return SchemaModule{QStringLiteral("queued_trade_in_media"),
                      QString::fromUtf8(trade_in_media_schema_detail::kTradeInMediaScript),
                      trade_in_media_schema_detail::migrateTradeInMedia};
}

}  // namespace tavro
