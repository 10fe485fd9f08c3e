/*
 * Pairs the script for the batches table and its indexes with a step that adds later columns to
 * older files. The script's indexes name none of the columns in the additions list, so they can be
 * created on an older table before the step has run. An index on a listed column belongs in the
 * migration step, after the additions, or the script would fail on such a file.
 */
#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace batches_schema_detail {

// Batches of pooled products, mirrored with the catalog. cost_minor 0 means "not recorded", never a free
// batch.
constexpr const char *kBatchesScript = R"sql(
CREATE TABLE IF NOT EXISTS batches (
  id TEXT PRIMARY KEY,
  product_id TEXT NOT NULL REFERENCES products(id),
  batch_no TEXT NOT NULL,
  expiry_date TEXT NOT NULL,
  stock_qty INTEGER NOT NULL,
  cost_minor INTEGER NOT NULL DEFAULT 0,
  is_recalled INTEGER NOT NULL DEFAULT 0,
  is_sample INTEGER NOT NULL DEFAULT 0,
  is_cold_chain INTEGER NOT NULL DEFAULT 0,
  is_no_expiry INTEGER NOT NULL DEFAULT 0,
  branch_id TEXT,
  received_at TEXT,
  updated_at TEXT NOT NULL
);
-- Led by product_id, so it serves every lookup by product; the stock columns after it let the per-product
-- stock sums of the low-stock count read the index alone. It replaces the bare product_id index.
CREATE INDEX IF NOT EXISTS idx_batches_product_stock
  ON batches(product_id, stock_qty, is_recalled, is_sample, expiry_date);
DROP INDEX IF EXISTS idx_batches_product;
CREATE INDEX IF NOT EXISTS idx_batches_expiry ON batches(expiry_date);
-- The lots that can be sold, by expiry, with their product and units: the expiring-soon count and the
-- expired units the low-stock count takes out of the kept totals read this index alone.
CREATE INDEX IF NOT EXISTS idx_batches_sellable_expiry ON batches(expiry_date, product_id, stock_qty)
  WHERE stock_qty > 0 AND is_recalled = 0 AND is_sample = 0;
-- A lot found by the beginning of its number, whatever the case of the letters typed (upper() folds ASCII).
CREATE INDEX IF NOT EXISTS idx_batches_batch_no ON batches(upper(batch_no));
)sql";

// SQLite accepts a NOT NULL column in ADD COLUMN when it has a non-null default, so both integer
// columns carry one. Existing batches thus become cost_minor 0, "not recorded", and is_no_expiry
// 0, while branch_id and received_at stay NULL.
constexpr std::array<ColumnAddition, 4> kBatchesColumnAdditions{{
    {"is_no_expiry", "INTEGER NOT NULL DEFAULT 0"},
    {"cost_minor", "INTEGER NOT NULL DEFAULT 0"},
    {"branch_id", "TEXT"},
    {"received_at", "TEXT"},
}};

// The returned list of added names is ignored because the column defaults are all that older rows
// receive; no backfill follows.
void migrateBatches(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("batches"), kBatchesColumnAdditions);
}

}  // namespace batches_schema_detail

SchemaModule batchesSchemaModule() {
  return SchemaModule{QStringLiteral("batches"), QString::fromUtf8(batches_schema_detail::kBatchesScript),
                      batches_schema_detail::migrateBatches};
}

}  // namespace tavro
