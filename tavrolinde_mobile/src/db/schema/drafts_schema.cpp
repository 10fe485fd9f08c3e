#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace drafts_schema_detail {

// Parked carts: device-local only, nothing synchronises them.
constexpr const char *kHeldCartsScript = R"sql(
CREATE TABLE IF NOT EXISTS held_carts (
  held_id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  lines_json TEXT NOT NULL,
  payments_json TEXT,
  customer_id TEXT,
  label TEXT,
  created_at TEXT NOT NULL,
  dropped_discount_minor INTEGER,
  discount_json TEXT
);
CREATE INDEX IF NOT EXISTS idx_held_carts_workspace ON held_carts(workspace_id, created_at);
)sql";

QString draftsScript() {
  // The name is quoted as SQLite writes it when the workspace-scope rebuild renames its copy.
  return QStringLiteral("\n-- The crash-recovery copy of the cart being rung up.\nCREATE TABLE IF NOT EXISTS \"drafts\" ") +
         tableColumnsDefinition(QStringLiteral("drafts")) + QStringLiteral(";\n") + QString::fromUtf8(kHeldCartsScript);
}

constexpr std::array<ColumnAddition, 1> kDraftsColumnAdditions{{
    {"payments_json", "TEXT"},
}};

// The flat cart discount a held cart gave up, so that its restore can say so; the cart discount it keeps.
constexpr std::array<ColumnAddition, 2> kHeldCartsColumnAdditions{{
    {"dropped_discount_minor", "INTEGER"},
    {"discount_json", "TEXT"},
}};

void migrateDrafts(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("drafts"), kDraftsColumnAdditions);
  addMissingColumns(db, QStringLiteral("held_carts"), kHeldCartsColumnAdditions);
  // A file from before workspace scoping holds drafts keyed by id alone; move them into the scoped shape
  // here, so every later step sees one shape. The workspace-scope migration finds the table scoped already.
  rebuildDraftsForWorkspaceScope(db);
}

}  // namespace drafts_schema_detail

SchemaModule draftsSchemaModule() {
  return SchemaModule{QStringLiteral("drafts"), drafts_schema_detail::draftsScript(),
                      drafts_schema_detail::migrateDrafts};
}

}  // namespace tavro
