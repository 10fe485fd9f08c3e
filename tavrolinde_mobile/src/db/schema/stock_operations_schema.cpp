/*
 * Assembles the script of the stock tables from fixed pieces and from column texts that
 * tableColumnsDefinition supplies, and pairs it with a migration of the ledger. The three tables
 * taken from that shared text are the ones the soft-reference rebuild can recreate, so their
 * columns are changed there, not here. Both the script and the migration can run again on a file
 * that already has everything. The index on outbox_local_id is made in the migration alone,
 * because in the script it would fail on an older ledger without that column.
 */
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/schema/table_definitions.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace stock_operations_schema_detail {

// The opening-stock wizard's work in progress (one per workspace, id 1); never synchronised.
constexpr const char *kOpeningStockDraftsScript = R"sql(
CREATE TABLE IF NOT EXISTS opening_stock_drafts (
  workspace_id TEXT NOT NULL,
  id INTEGER NOT NULL,
  rows_json TEXT NOT NULL,
  branch_id TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
)sql";

// The index on stock_movements.workspace_id is made by the workspace-scope migration: older files created
// the table without that column.
constexpr const char *kStockMovementsIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_stock_movements_batch ON stock_movements(batch_id);
CREATE INDEX IF NOT EXISTS idx_stock_movements_sale ON stock_movements(sale_local_id);
)sql";

// The key pairs local_id with the workspace, so two workspaces may hold the same local_id.
// server_id may stay NULL, which lets a count exist before the server knows it.
constexpr const char *kStockTakesScript = R"sql(
CREATE TABLE IF NOT EXISTS stock_takes (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  branch_id TEXT,
  stock_take_no TEXT,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  finalized_by TEXT,
  total_variance_paisa INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  finalized_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);
CREATE INDEX IF NOT EXISTS idx_stock_takes_workspace_status ON stock_takes(workspace_id, status);
)sql";

constexpr const char *kStockTakeItemsIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_stock_take_items_take ON stock_take_items(workspace_id, stock_take_local_id);
)sql";

// An existing table is left as it is, whatever its shape: a column added to this text reaches new
// files only, unless migrateStockOperations adds it too.
constexpr const char *kStockTransfersScript = R"sql(
CREATE TABLE IF NOT EXISTS stock_transfers (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  transfer_no TEXT,
  from_branch_id TEXT NOT NULL,
  to_branch_id TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  sent_by TEXT,
  received_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  sent_at TEXT,
  received_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);
CREATE INDEX IF NOT EXISTS idx_stock_transfers_workspace_status ON stock_transfers(workspace_id, status);
)sql";

constexpr const char *kStockTransferItemsIndexes = R"sql(
CREATE INDEX IF NOT EXISTS idx_stock_transfer_items_transfer
  ON stock_transfer_items(workspace_id, transfer_local_id);
)sql";

// Serialized lines of a transfer, one row per device. No foreign key to product_units: that mirror may lag a
// device received offline.
constexpr const char *kStockTransferUnitItemsScript = R"sql(
CREATE TABLE IF NOT EXISTS stock_transfer_unit_items (
  workspace_id TEXT NOT NULL,
  transfer_local_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, transfer_local_id, unit_id)
);
CREATE INDEX IF NOT EXISTS idx_stock_transfer_unit_items_transfer
  ON stock_transfer_unit_items(workspace_id, transfer_local_id);
)sql";

// CREATE TABLE IF NOT EXISTS for one of the rebuildable tables, quoted as a rebuild's rename leaves it.
QString createRebuildableTable(const char *table) {
  const QString name = QString::fromUtf8(table);
  // The leading newline is needed: stockOperationsScript puts a "--" comment without a line end
  // just before the ledger, and the CREATE TABLE would otherwise become part of that comment. A
  // name unknown to tableColumnsDefinition yields an empty column list, which SQLite rejects as a
  // syntax error.
  return QStringLiteral("\nCREATE TABLE IF NOT EXISTS \"%1\" %2;\n").arg(name, tableColumnsDefinition(name));
}

QString stockOperationsScript() {
  // Each table comes before its indexes, since CREATE INDEX fails when its table is missing.
  return QString::fromUtf8(kOpeningStockDraftsScript) +
         QStringLiteral("\n-- The device's ledger of stock changes, written with the outbox row of each change.") +
         createRebuildableTable("stock_movements") + QString::fromUtf8(kStockMovementsIndexes) +
         QString::fromUtf8(kStockTakesScript) + createRebuildableTable("stock_take_items") +
         QString::fromUtf8(kStockTakeItemsIndexes) + QString::fromUtf8(kStockTransfersScript) +
         createRebuildableTable("stock_transfer_items") + QString::fromUtf8(kStockTransferItemsIndexes) +
         QString::fromUtf8(kStockTransferUnitItemsScript);
}

// Must agree with the column in kStockMovementsColumns. It has no default, so rows written before
// it existed read NULL, the value that marks a movement sent with its own row.
constexpr std::array<ColumnAddition, 1> kStockMovementsColumnAdditions{{
    {"outbox_local_id", "TEXT"},
}};

void migrateStockOperations(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("stock_movements"), kStockMovementsColumnAdditions);
  if (!tableHasColumn(db, QStringLiteral("stock_movements"), QStringLiteral("outbox_local_id"))) return;  // no ledger yet
  // Reached only once the column is known to exist; on a missing table or column this statement
  // would fail.
  db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_stock_movements_outbox ON stock_movements(outbox_local_id)"));
}

}  // namespace stock_operations_schema_detail

SchemaModule stockOperationsSchemaModule() {
  return SchemaModule{QStringLiteral("stock_operations"), stock_operations_schema_detail::stockOperationsScript(),
                      stock_operations_schema_detail::migrateStockOperations};
}

}  // namespace tavro
