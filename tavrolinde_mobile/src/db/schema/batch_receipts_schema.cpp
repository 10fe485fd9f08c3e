/*
 * Bundles the receipt tables' script with a step that upgrades an existing items table. CREATE
 * TABLE IF NOT EXISTS leaves a table that is already there unchanged, so a column added to the
 * script reaches older files through the additions list alone. A new column therefore has to be
 * entered in both places.
 */
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace batch_receipts_schema_detail {

// The lightweight goods receipt: quantities and expiries of batches received from a supplier. In the line
// amounts NULL means "not captured" and 0 "captured as zero".
constexpr const char *kBatchReceiptsScript = R"sql(
CREATE TABLE IF NOT EXISTS batch_receipts (
  workspace_id TEXT NOT NULL,
  local_id TEXT NOT NULL,
  server_id TEXT,
  receipt_no TEXT,
  supplier_id TEXT,
  po_local_id TEXT,
  status TEXT NOT NULL DEFAULT 'draft',
  notes TEXT,
  created_by TEXT,
  finalized_by TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  finalized_at TEXT,
  PRIMARY KEY (workspace_id, local_id)
);
CREATE INDEX IF NOT EXISTS idx_batch_receipts_workspace_status ON batch_receipts(workspace_id, status);

CREATE TABLE IF NOT EXISTS batch_receipt_items (
  workspace_id TEXT NOT NULL,
  receipt_local_id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  batch_no TEXT NOT NULL,
  qty_received INTEGER NOT NULL,
  expiry_date TEXT NOT NULL,
  cost_price_minor INTEGER,
  mrp_minor INTEGER,
  vat_minor INTEGER,
  discount_minor INTEGER,
  notes TEXT,
  created_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, receipt_local_id, product_id, batch_no)
);
CREATE INDEX IF NOT EXISTS idx_batch_receipt_items_receipt ON batch_receipt_items(workspace_id, receipt_local_id);
)sql";

// Nullable and without a default, so lines stored before these columns existed read NULL, "not
// captured", instead of a false zero. The types match the script, which keeps new and upgraded
// files alike.
constexpr std::array<ColumnAddition, 3> kBatchReceiptItemsColumnAdditions{{
    {"mrp_minor", "INTEGER"},
    {"vat_minor", "INTEGER"},
    {"discount_minor", "INTEGER"},
}};

// Needs batch_receipt_items to exist already, since the probe adds nothing to a missing table.
// Running it again changes nothing, as columns already present are skipped.
void migrateBatchReceipts(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("batch_receipt_items"), kBatchReceiptItemsColumnAdditions);
}

}  // namespace batch_receipts_schema_detail

SchemaModule batchReceiptsSchemaModule() {
  return SchemaModule{QStringLiteral("batch_receipts"),
                      QString::fromUtf8(batch_receipts_schema_detail::kBatchReceiptsScript),
                      batch_receipts_schema_detail::migrateBatchReceipts};
}

}  // namespace tavro
