#include "tavrolinde_mobile/src/db/schema/column_probe.h"
#include "tavrolinde_mobile/src/db/schema/schema_modules.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include <array>

namespace tavro {

namespace products_schema_detail {

// The catalog mirror. It keeps its implicit rowid: the full-text index joins on it.
// Indexes here name only columns the table has had from its first release; the ones on later columns are
// made by the migration step, after the probe has added them.
constexpr const char *kProductsScript = R"sql(
CREATE TABLE IF NOT EXISTS products (
  id TEXT PRIMARY KEY,
  sku TEXT NOT NULL,
  name TEXT NOT NULL,
  name_bn TEXT,
  generic_name TEXT,
  strength TEXT,
  form TEXT,
  manufacturer TEXT,
  brand TEXT,
  mrp_minor INTEGER NOT NULL,
  selling_price_minor INTEGER NOT NULL,
  pack_size INTEGER NOT NULL DEFAULT 1,
  uom TEXT NOT NULL DEFAULT 'tablet',
  ncd_class TEXT,
  is_antibiotic INTEGER NOT NULL DEFAULT 0,
  rx_required INTEGER NOT NULL DEFAULT 0,
  min_license_grade TEXT,
  image_url TEXT,
  image_urls_json TEXT,
  storage_location TEXT,
  barcode TEXT,
  allow_loose_sale INTEGER,
  is_local INTEGER NOT NULL DEFAULT 1,
  is_catalog_ref INTEGER NOT NULL DEFAULT 0,
  mrp_source TEXT NOT NULL DEFAULT 'tenant',
  warranty_days INTEGER,
  listed INTEGER NOT NULL DEFAULT 1,
  status TEXT NOT NULL DEFAULT 'active',
  sold_by TEXT NOT NULL DEFAULT 'each',
  price_per_uom_minor INTEGER,
  weight_uom TEXT,
  catalog_source TEXT,
  catalog_product_id TEXT,
  therapeutic_class TEXT,
  compare_at_price_minor INTEGER,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_products_sku ON products(sku);
CREATE INDEX IF NOT EXISTS idx_products_name ON products(name);
)sql";

// Every column a products table may lack, in the order they are added. The first twelve missing on a new
// file are the ones no script declares.
constexpr std::array<ColumnAddition, 30> kProductsColumnAdditions{{
    {"is_recalled", "INTEGER NOT NULL DEFAULT 0"},
    {"storage_location", "TEXT"},
    {"barcode", "TEXT"},
    {"allow_loose_sale", "INTEGER"},
    {"is_local", "INTEGER NOT NULL DEFAULT 1"},
    {"mrp_source", "TEXT NOT NULL DEFAULT 'tenant'"},
    {"warranty_days", "INTEGER"},
    {"listed", "INTEGER NOT NULL DEFAULT 1"},
    {"status", "TEXT NOT NULL DEFAULT 'active'"},
    {"uom_hierarchy_json", "TEXT"},
    {"sold_by", "TEXT NOT NULL DEFAULT 'each'"},
    {"price_per_uom_minor", "INTEGER"},
    {"weight_uom", "TEXT"},
    {"catalog_source", "TEXT"},
    {"catalog_product_id", "TEXT"},
    {"therapeutic_class", "TEXT"},
    {"compare_at_price_minor", "INTEGER"},
    {"image_urls_json", "TEXT", true},
    {"brand", "TEXT"},
    {"variant_group_id", "TEXT"},
    {"catalog_variant_id", "TEXT"},
    {"variant_attrs_json", "TEXT"},
    {"variant_label", "TEXT"},
    {"inventory_mode", "TEXT NOT NULL DEFAULT 'pooled'"},
    {"stock_tracked", "INTEGER NOT NULL DEFAULT 1"},
    {"service_vat_rate_bps", "INTEGER"},
    {"listing_class", "TEXT NOT NULL DEFAULT 'new'"},
    {"supershop_department", "TEXT"},
    {"supershop_category", "TEXT"},
    {"is_catalog_ref", "INTEGER NOT NULL DEFAULT 0"},
}};

void migrateProducts(SqliteDatabase &db) {
  const QStringList added = addMissingColumns(db, QStringLiteral("products"), kProductsColumnAdditions);
  if (added.contains(QStringLiteral("is_catalog_ref"))) {
    // Rows of the shared reference catalog predate the flag; their ids tell them apart. The underscore is
    // matched literally.
    db.execute(QStringLiteral(R"(UPDATE products SET is_catalog_ref = 1 WHERE id LIKE 'cat\_%' ESCAPE '\')"));
  }
  db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_products_owned_name ON products(name) WHERE is_catalog_ref = 0;"
                         "CREATE INDEX IF NOT EXISTS idx_products_barcode ON products(barcode);"
                         // The shop's own live products, ids only: the low-stock count walks them without
                         // reading each row.
                         "CREATE INDEX IF NOT EXISTS idx_products_own_active ON products(id) "
                         "WHERE is_catalog_ref = 0 AND status = 'active';"));
}

}  // namespace products_schema_detail

SchemaModule productsSchemaModule() {
  return SchemaModule{QStringLiteral("products"), QString::fromUtf8(products_schema_detail::kProductsScript),
                      products_schema_detail::migrateProducts};
}

}  // namespace tavro
