#include "tavrolinde_mobile/src/db/product_stock_totals.h"

#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavro {

namespace product_stock_totals_detail {

// WITHOUT ROWID: the rows are found by product id, the only key they have.
// `level` is the product's low-stock level in its own units; `expired_qty` the part of `stock_qty` in lots
// that expired before the kept day (product_stock_totals_day); `headroom` is stock_qty - expired_qty - level,
// so that a product is low when it is at most 0 and the low-stock count is one range of one covering index
// (an index on the expression would read every row it counts).
constexpr const char *kCreateTable = R"sql(
CREATE TABLE IF NOT EXISTS product_stock_totals (
  product_id TEXT PRIMARY KEY,
  counted INTEGER NOT NULL,
  stock_qty INTEGER NOT NULL,
  level INTEGER NOT NULL,
  expired_qty INTEGER NOT NULL,
  headroom INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
-- The UTC date the expired units of the rows above were taken on; none before the first count.
CREATE TABLE IF NOT EXISTS product_stock_totals_day (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  day TEXT NOT NULL
);
DROP INDEX IF EXISTS idx_product_stock_totals_qty;
-- The products at or under their level, counted from the index alone.
CREATE INDEX IF NOT EXISTS idx_product_stock_totals_low ON product_stock_totals(counted, headroom);
-- A product's units on hand, counted from the index alone.
CREATE INDEX IF NOT EXISTS idx_product_units_on_hand ON product_units(product_id, status, is_draft);
)sql";

// The columns a file made before the levels were kept lacks: such a table is made again.
constexpr std::array<const char *, 3> kLaterColumns{{"level", "expired_qty", "headroom"}};

// The lot conditions of every sum below are the low-stock count's, so the covering lot index serves them.
#define TAVRO_SELLABLE_LOT(lot) lot ".stock_qty > 0 AND " lot ".is_recalled = 0 AND " lot ".is_sample = 0"
#define TAVRO_KEPT_DAY "(SELECT day FROM product_stock_totals_day WHERE id = 1)"
#define TAVRO_EXPIRED_SUM(product)                                                                             \
  "(SELECT COALESCE(SUM(x.stock_qty), 0) FROM batches x WHERE x.product_id = " product " AND "                 \
  TAVRO_SELLABLE_LOT("x") " AND x.expiry_date < " TAVRO_KEPT_DAY ")"

// Each statement that changes the rows below follows with this one over the same rows.
#define TAVRO_SET_HEADROOM(condition)                                                                          \
  "UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level WHERE " condition ";\n"

// A product's row from its own lots; an aggregate without GROUP BY gives one row even without lots.
// A serialized product's row is its units on hand, whatever its lots hold, and none of them expire.
#define TAVRO_PRODUCT_STOCK_ROW(product)                                                                       \
  "INSERT OR REPLACE INTO product_stock_totals (product_id, counted, stock_qty, level, expired_qty)\n"         \
  "  SELECT " product ".id, CASE WHEN " product ".is_catalog_ref = 0 AND " product                             \
  ".status = 'active' THEN 1 ELSE 0 END,\n"                                                                    \
  "         CASE WHEN " product ".inventory_mode = 'serialized' THEN " TAVRO_SERIALIZED_ON_HAND_SQL(          \
      product ".id") " ELSE COALESCE(SUM(b.stock_qty), 0) END,\n"                                              \
  "         " TAVRO_LOW_STOCK_LEVEL_SQL(product) ",\n"                                                         \
  "         CASE WHEN " product ".inventory_mode = 'serialized' THEN 0 ELSE COALESCE(SUM(CASE WHEN "           \
  "b.expiry_date < " TAVRO_KEPT_DAY " THEN b.stock_qty END), 0) END\n"                                        \
  "  FROM batches b WHERE b.product_id = " product ".id AND " TAVRO_SELLABLE_LOT("b") ";\n"                \
  "  " TAVRO_SET_HEADROOM("product_id = " product ".id")

#define TAVRO_SERIALIZED_PRODUCT(product)                                                                      \
  "EXISTS (SELECT 1 FROM products sp WHERE sp.id = " product " AND sp.inventory_mode = 'serialized')"

#define TAVRO_PRODUCT_STOCK_RECOMPUTE(condition)                                                               \
  "UPDATE product_stock_totals SET stock_qty = CASE WHEN " TAVRO_SERIALIZED_PRODUCT(                           \
      "product_stock_totals.product_id") "\n"                                                                  \
  "    THEN " TAVRO_SERIALIZED_ON_HAND_SQL("product_stock_totals.product_id") " ELSE (\n"                     \
  "    SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b\n"                                                  \
  "    WHERE b.product_id = product_stock_totals.product_id AND " TAVRO_SELLABLE_LOT("b") ") END,\n"          \
  "  expired_qty = CASE WHEN " TAVRO_SERIALIZED_PRODUCT("product_stock_totals.product_id") " THEN 0 ELSE "     \
  TAVRO_EXPIRED_SUM("product_stock_totals.product_id") " END\n"                                                \
  "  WHERE " condition ";\n"                                                                               \
  "  " TAVRO_SET_HEADROOM(condition)

// A product without an id (the text key allows one) has no row: it cannot be told apart from another.
constexpr const char *kProductInsertTrigger =
    "CREATE TRIGGER product_stock_totals_product_ai AFTER INSERT ON products WHEN new.id IS NOT NULL BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_ROW("new") "END";

constexpr const char *kProductDeleteTrigger =
    "CREATE TRIGGER product_stock_totals_product_ad AFTER DELETE ON products BEGIN\n"
    "  DELETE FROM product_stock_totals WHERE product_id = old.id;\n"
    "END";

constexpr const char *kProductUpdateTrigger =
    "CREATE TRIGGER product_stock_totals_product_au AFTER UPDATE OF id, status, is_catalog_ref, inventory_mode, "
    "sold_by, weight_uom ON products BEGIN\n"
    "  DELETE FROM product_stock_totals WHERE product_id = old.id;\n"
    "  " TAVRO_PRODUCT_STOCK_ROW("new") "END";

constexpr const char *kBatchInsertTrigger =
    "CREATE TRIGGER product_stock_totals_batch_ai AFTER INSERT ON batches BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = new.product_id") "END";

constexpr const char *kBatchDeleteTrigger =
    "CREATE TRIGGER product_stock_totals_batch_ad AFTER DELETE ON batches BEGIN\n"
    "  " TAVRO_PRODUCT_STOCK_RECOMPUTE("product_id = old.product_id") "END";

// A lot moved to another product changes both. An update that leaves the five columns as they were (a
// live figure equal to the one held) has nothing to sum.
constexpr const char *kBatchUpdateTrigger =
    "CREATE TRIGGER product_stock_totals_batch_au AFTER UPDATE OF product_id, stock_qty, is_recalled, is_sample, "
    "expiry_date ON batches\n"
    "  WHEN old.product_id IS NOT new.product_id OR old.stock_qty IS NOT new.stock_qty OR old.is_recalled IS NOT "
    "new.is_recalled\n"
    "    OR old.is_sample IS NOT new.is_sample OR old.expiry_date IS NOT new.expiry_date BEGIN\n"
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

// The products whose expired units a move of the kept day from one date to another changes: those with a
// sellable lot expiring between the two, one range of the lots' index by expiry.
#define TAVRO_LOTS_EXPIRING_BETWEEN                                                                            \
  "product_id IN (SELECT product_id FROM batches INDEXED BY idx_batches_sellable_expiry WHERE "                \
  TAVRO_SELLABLE_LOT("batches") " AND expiry_date >= ? AND expiry_date < ?)"
constexpr const char *kMoveKeptDay =
    "UPDATE product_stock_totals SET expired_qty = CASE WHEN " TAVRO_SERIALIZED_PRODUCT(
        "product_stock_totals.product_id") " THEN 0 ELSE " TAVRO_EXPIRED_SUM("product_stock_totals.product_id") " END\n"
    "  WHERE " TAVRO_LOTS_EXPIRING_BETWEEN;
constexpr const char *kMoveKeptDayHeadroom = TAVRO_SET_HEADROOM(TAVRO_LOTS_EXPIRING_BETWEEN);

#undef TAVRO_PRODUCT_STOCK_ROW
#undef TAVRO_PRODUCT_STOCK_RECOMPUTE
#undef TAVRO_SERIALIZED_PRODUCT
#undef TAVRO_EXPIRED_SUM
#undef TAVRO_KEPT_DAY
#undef TAVRO_SELLABLE_LOT
#undef TAVRO_LOTS_EXPIRING_BETWEEN
#undef TAVRO_SET_HEADROOM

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
R"sql(INSERT INTO product_stock_totals (product_id, counted, stock_qty, level, expired_qty)
  SELECT p.id, CASE WHEN p.is_catalog_ref = 0 AND p.status = 'active' THEN 1 ELSE 0 END,
         CASE WHEN p.inventory_mode = 'serialized' THEN )sql" TAVRO_SERIALIZED_ON_HAND_SQL("p.id") R"sql( ELSE COALESCE(s.qty, 0) END,
         )sql" TAVRO_LOW_STOCK_LEVEL_SQL("p") R"sql(,
         CASE WHEN p.inventory_mode = 'serialized' THEN 0 ELSE COALESCE(s.expired, 0) END
  FROM products p
  LEFT JOIN (SELECT product_id, SUM(stock_qty) AS qty,
                    SUM(CASE WHEN expiry_date < (SELECT day FROM product_stock_totals_day WHERE id = 1)
                        THEN stock_qty END) AS expired
             FROM batches WHERE stock_qty > 0 AND is_recalled = 0 AND is_sample = 0 GROUP BY product_id) s
    ON s.product_id = p.id
  WHERE p.id IS NOT NULL;
UPDATE product_stock_totals SET headroom = stock_qty - expired_qty - level;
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

bool lacksLaterColumns(SqliteDatabase &db) {
  for (const char *column : kLaterColumns) {
    if (!db.queryOne(QStringLiteral("SELECT 1 FROM pragma_table_info('product_stock_totals') WHERE name = ?"), column)) {
      return true;
    }
  }
  return false;
}

}  // namespace product_stock_totals_detail

void applyProductStockTotals(SqliteDatabase &db) {
  using namespace product_stock_totals_detail;
  bool refill = !exists(db, "table", "product_stock_totals");
  // The rows are derived from the products and lots alone: a table of an older shape is made again.
  if (!refill && lacksLaterColumns(db)) {
    db.exec(QStringLiteral("DROP TABLE product_stock_totals"));
    refill = true;
  }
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


qint64 countLowStockProducts(SqliteDatabase &db, const QString &today) {
  using namespace product_stock_totals_detail;
  const std::optional<SqlRow> kept = db.queryOne(QStringLiteral("SELECT day FROM product_stock_totals_day WHERE id = 1"));
  const QString keptDay = kept ? kept->at(0).asText() : QString();
  if (keptDay != today) {
    // Only the lots expiring between the kept day and today change what has expired, whichever way the
    // day moved (a clock put back moves it back).
    const QString from = std::min(keptDay, today);
    const QString to = std::max(keptDay, today);
    const auto move = [&] {
      db.execute(QStringLiteral("INSERT INTO product_stock_totals_day (id, day) VALUES (1, ?) "
                                "ON CONFLICT(id) DO UPDATE SET day = excluded.day"),
                 today);
      db.execute(QString::fromUtf8(kMoveKeptDay), from, to);
      db.execute(QString::fromUtf8(kMoveKeptDayHeadroom), from, to);
    };
    if (db.inTransaction()) {
      move();
    } else {
      db.transaction(move);
    }
  }
  const std::optional<SqlRow> row = db.queryOne(
      QStringLiteral("SELECT COUNT(*) FROM product_stock_totals INDEXED BY idx_product_stock_totals_low "
                     "WHERE counted = 1 AND headroom <= 0"));
  return row ? row->at(0).asInt() : 0;
}

}  // namespace tavro
