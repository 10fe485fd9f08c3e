#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace product_units_schema_detail {

// Serialized devices, one row each, and the intake photos waiting for their unit to reach the server.
// No full-text trigger touches product_units.
constexpr const char *kProductUnitsScript = R"sql(
CREATE TABLE IF NOT EXISTS product_units (
  workspace_id TEXT NOT NULL,
  id TEXT NOT NULL,
  product_id TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'in_stock',
  serial_no TEXT,
  imei TEXT,
  imei2 TEXT,
  selling_price_minor INTEGER,
  cost_minor INTEGER,
  condition_grade TEXT,
  battery_health_pct INTEGER,
  color TEXT,
  storage TEXT,
  attrs_json TEXT,
  cosmetic_notes TEXT,
  variant_label TEXT,
  photos_r2_keys_json TEXT,
  is_used INTEGER NOT NULL DEFAULT 0,
  is_draft INTEGER NOT NULL DEFAULT 0,
  branch_id TEXT,
  warranty_days INTEGER,
  image_url TEXT,
  received_at TEXT,
  sold_at TEXT,
  updated_at TEXT NOT NULL,
  PRIMARY KEY (workspace_id, id)
);
CREATE INDEX IF NOT EXISTS idx_product_units_workspace_imei ON product_units(workspace_id, imei);
CREATE INDEX IF NOT EXISTS idx_product_units_workspace_serial ON product_units(workspace_id, serial_no);

CREATE TABLE IF NOT EXISTS queued_unit_photos (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  workspace_id TEXT NOT NULL,
  unit_id TEXT NOT NULL,
  ordinal INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  filename TEXT NOT NULL,
  content_type TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_queued_unit_photos_workspace_unit
  ON queued_unit_photos(workspace_id, unit_id, ordinal);
)sql";

constexpr std::array<ColumnAddition, 7> kProductUnitsColumnAdditions{{
    {"is_used", "INTEGER NOT NULL DEFAULT 0"},
    {"warranty_days", "INTEGER"},
    {"image_url", "TEXT"},
    {"is_draft", "INTEGER NOT NULL DEFAULT 0"},
    {"branch_id", "TEXT"},
    {"cost_minor", "INTEGER"},
    {"imei2", "TEXT"},
}};

void migrateProductUnits(SqliteDatabase &db) {
  addMissingColumns(db, QStringLiteral("product_units"), kProductUnitsColumnAdditions);
  if (!tableHasColumn(db, QStringLiteral("product_units"), QStringLiteral("is_draft"))) return;  // no table yet
  // A product's register pages newest first within a state and counts its states. Over tens of thousands of
  // devices the state index alone sorted every matching unit for each page of 25 and read every row for the
  // counts; these give the page straight from the index and the counts from the index alone. They come after
  // the column additions, as an older file gets is_draft only then. The first index starts with the state
  // index's columns, so it serves that index's lookups too.
  db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_units_register"
                         " ON product_units(workspace_id, product_id, status, is_draft, received_at DESC, id)"));
  db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_units_register_all"
                         " ON product_units(workspace_id, product_id, received_at DESC, id)"));
  db.exec(QStringLiteral("DROP INDEX IF EXISTS idx_product_units_workspace_product_status"));
  // A dual-SIM handset is looked up by its second IMEI as by its first; an older file has the column only
  // after the additions above.
  db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_product_units_workspace_imei2 ON product_units(workspace_id, imei2)"));
}

}  // namespace product_units_schema_detail

SchemaModule productUnitsSchemaModule() {
  return SchemaModule{QStringLiteral("product_units"),
                      QString::fromUtf8(product_units_schema_detail::kProductUnitsScript),
                      product_units_schema_detail::migrateProductUnits};
}

}  // namespace tavro
