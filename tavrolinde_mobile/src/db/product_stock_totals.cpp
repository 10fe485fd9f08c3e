#include "tavrolinde_mobile/src/db/product_stock_totals.h"

#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <array>

namespace tavro {

namespace product_stock_totals_detail {

// WITHOUT ROWID: the rows are found by product id, the only key they have.
constexpr const char *kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS product_stock_totals (
  product_id TEXT PRIMARY KEY,
  counted INTEGER NOT NULL,
  stock_qty INTEGER NOT NULL
) WITHOUT ROWID;
-- The products at or under a level, without reading the table.
CREATE INDEX IF NOT EXISTS idx_product_stock_totals_qty ON product_stock_totals(counted, stock_qty);
-- A product's units on hand, counted from the index alone.
CREATE INDEX IF NOT EXISTS idx_product_units_on_hand ON product_units(product_id, status, is_draft);
)sql";

// A product's row from its own lots; an aggregate without GROUP BY gives one row even without lots. The
// lot conditions are the low-stock count's, so the covering lot index serves them.
// A serialized product's row is its units on hand, whatever its lots hold.
#define TAVRO_PRODUCT_STOCK_ROW(product)                                                                       \
  "INSERT OR REPLACE INTO product_stock_totals (product_id, counted, stock_qty)\n"                             \
  "  SELECT " product ".id, CASE WHEN " product ".is_catalog_ref = 0 AND " product                             \
  ".status = 'active' THEN 1 ELSE 0 END,\n"                                                                    \
  "         CASE WHEN " product ".inventory_mode = 'serialized' THEN " TAVRO_SERIALIZED_ON_HAND_SQL(          \
      product ".id") " ELSE COALESCE(SUM(b.stock_qty), 0) END\n"                                               \
  "  FROM batches b WHERE b.product_id = " product ".id AND b.stock_qty > 0 AND b.is_recalled = 0 AND "        \
  "b.is_sample = 0;\n"

#define TAVRO_PRODUCT_STOCK_RECOMPUTE(condition)                                                               \
  "UPDATE product_stock_totals SET stock_qty = CASE WHEN EXISTS (SELECT 1 FROM products sp WHERE sp.id = "     \
  "product_stock_totals.product_id AND sp.inventory_mode = 'serialized')\n"                                    \
  "    THEN " TAVRO_SERIALIZED_ON_HAND_SQL("product_stock_totals.product_id") " ELSE (\n"                     \
  "    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b\n"                                                  \
  "    WHERE b.product_id = product_stock_totals.product_id AND b.stock_qty > 0 AND b.is_recalled = 0 AND "    \
  "b.is_sample = 0) END\n"                                                                                     \
  "  WHERE " condition ";\n"

// A product without an id (the text key allows one) has no row: it cannot be told apart from another.
constexpr const char *kProductInsertTrigger =
    "CREATE TRIGGER product_stock_totals_product_ai AFTER INSERT ON products WHEN new.id IS NOT NULL BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_ROW("new") "END";

constexpr const char *kProductDeleteTrigger =
    "CREATE TRIGGER product_stock_totals_product_ad AFTER DELETE ON products BEGIN\n"
    "  DELETE FROM product_stock_totals WHERE product_id = old.id;\n"
    "END";

constexpr const char *kProductUpdateTrigger =
    "CREATE TRIGGER product_stock_totals_product_au AFTER UPDATE OF id, status, is_catalog_ref, inventory_mode ON "
    "products BEGIN\n"
    "  DELETE FROM product_stock_totals WHERE product_id = old.id;\n"
    "  " TAVRO_PRODUCT_STOCK_ROW("new") "END";

constexpr const char *kBatchInsertTrigger =
    "CREATE TRIGGER product_stock_totals_batch_ai AFTER INSERT ON batches BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = new.product_id") "END";

constexpr const char *kBatchDeleteTrigger =
    "CREATE TRIGGER product_stock_totals_batch_ad AFTER DELETE ON batches BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = old.product_id") "END";

// A lot moved to another product changes both. An update that leaves the four columns as they were (a
// live figure equal to the one held) has nothing to sum; the expiry is no part of the sum.
constexpr const char *kBatchUpdateTrigger =
    "CREATE TRIGGER product_stock_totals_batch_au AFTER UPDATE OF product_id, stock_qty, is_recalled, is_sample "
    "ON batches\n"
    "  WHEN old.product_id IS NOT new.product_id OR old.stock_qty IS NOT new.stock_qty OR old.is_recalled IS NOT "
    "new.is_recalled\n"
    "    OR old.is_sample IS NOT new.is_sample BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id IN (old.product_id, new.product_id)") "END";

// A unit received, sold, held back or released, or moved to another product changes its products' rows.
constexpr const char *kUnitInsertTrigger =
    "CREATE TRIGGER product_stock_totals_unit_ai AFTER INSERT ON product_units BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = new.product_id") "END";

constexpr const char *kUnitDeleteTrigger =
    "CREATE TRIGGER product_stock_totals_unit_ad AFTER DELETE ON product_units BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = old.product_id") "END";

constexpr const char *kUnitUpdateTrigger =
    "CREATE TRIGGER product_stock_totals_unit_au AFTER UPDATE OF product_id, status, is_draft ON product_units\n"
    "  WHEN old.product_id IS NOT new.product_id OR old.status IS NOT new.status OR old.is_draft IS NOT "
    "new.is_draft BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id IN (old.product_id, new.product_id)") "END";

#undef TAVRO_PRODUCT_STOCK_ROW
#undef TAVRO_PRODUCT_STOCK_RECOMPUTE

struct Trigger {
  const char *name;
  const char *sql;
};

constexpr std::array<Trigger, 9> kTriggers{{
    {"product_stock_totals_product_ai", kProductInsertTrigger},
    {"product_stock_totals_product_ad", kProductDeleteTrigger},
    {"product_stock_totals_product_au", kProductUpdateTrigger},
    {"product_stock_totals_batch_ai", kBatchInsertTrigger},
    {"product_stock_totals_batch_ad", kBatchDeleteTrigger},
    {"product_stock_totals_batch_au", kBatchUpdateTrigger},
    {"product_stock_totals_unit_ai", kUnitInsertTrigger},
    {"product_stock_totals_unit_ad", kUnitDeleteTrigger},
    {"product_stock_totals_unit_au", kUnitUpdateTrigger},
}};

constexpr const char *kFill = "\n"
R"sql(INSERT INTO product_stock_totals (product_id, counted, stock_qty)
  SELECT p.id, CASE WHEN p.is_catalog_ref = 0 AND p.status = 'active' THEN 1 ELSE 0 END,
         CASE WHEN p.inventory_mode = 'serialized' THEN )sql" TAVRO_SERIALIZED_ON_HAND_SQL("p.id") R"sql( ELSE COALESCE(s.qty, 0) END
  FROM products p
  LEFT JOIN (SELECT product_id, SUM(stock_qty) AS qty FROM batches
             WHERE stock_qty > 0 AND is_recalled = 0 AND is_sample = 0 GROUP BY product_id) s
    ON s.product_id = p.id
  WHERE p.id IS NOT NULL
)sql";

bool exists(SqliteDatabase &db, const char *type, const char *name) {
  return db.queryOne(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"), type, name)
      .has_value();
}

// SQLite keeps a trigger's statement as it was written: any other text is an older or foreign trigger.
bool triggerIsCurrent(SqliteDatabase &db, const Trigger &trigger) {
  const auto row =
      db.queryOne(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"), trigger.name);
  return row && row->at(0).type() == SqlType::Text && row->at(0).asText() == QString::fromUtf8(trigger.sql);
}

void dropTriggers(SqliteDatabase &db) {
  for (const Trigger &trigger : kTriggers) {
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromUtf8(trigger.name)));
  }
}

void createTriggers(SqliteDatabase &db) {
  for (const Trigger &trigger : kTriggers) db.exec(QString::fromUtf8(trigger.sql));
}

}  // namespace product_stock_totals_detail

void applyProductStockTotals(SqliteDatabase &db) {
  using namespace product_stock_totals_detail;
  bool refill = !exists(db, "table", "product_stock_totals");
  for (const Trigger &trigger : kTriggers) {
    if (!refill && !triggerIsCurrent(db, trigger)) refill = true;
  }
  // Both tables exist by now (their modules ran first), so "nothing changes" is the common open.
  db.exec(QString::fromUtf8(kCreateTable));
  if (!refill) return;
  db.transaction([&] {
    dropTriggers(db);
    createTriggers(db);
    db.exec(QStringLiteral("DELETE FROM product_stock_totals"));
    db.exec(QString::fromUtf8(kFill));
  });
}

void deleteAllProductsAndLots(SqliteDatabase &db) {
  using namespace product_stock_totals_detail;
  if (!db.inTransaction()) throw StateError("deleteAllProductsAndLots outside a transaction");
  // Schema changes are part of the transaction: a failure rolls the dropped triggers back with the rows.
  dropTriggers(db);
  db.exec(QStringLiteral("DELETE FROM batches; DELETE FROM products; DELETE FROM product_stock_totals;"));
  createTriggers(db);
}

}  // namespace tavro
