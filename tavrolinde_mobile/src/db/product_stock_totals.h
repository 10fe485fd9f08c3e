// Each product's sellable stock, kept as its lots change: `product_stock_totals` holds one row per product
// with the units of its lots that can be sold (not recalled, not samples, above zero) whatever their expiry,
// and whether the product is the shop's own and active (`counted`).
//
// Summing 200,000 lots per product on every look at the today page takes far longer than the page may; the
// low-stock count reads these rows instead. Triggers on `products`, `batches` and `product_units` recompute
// a product's row after every insert, update and delete that touches it (a serialized product's row is its
// units on hand, not its lots), so no writer (a sale, a receipt, an adjustment, a transfer, a catalogue pull
// or a sign-out purge) can leave it behind. Each row also keeps the product's low-stock level and the units
// of its lots that had expired on a kept day; "today" moves while the rows stand still, so the count moves
// the kept day first, which reads only the lots expiring between the two days.
#pragma once

#include <QString>
#include <QtGlobal>

// A product's low-stock level, as SQL over the products row `product` (constant text, for the triggers):
// 10 of its unit, kept in thousandths for one weighed in kilograms or litres (10 kg is 10,000 g), as it
// is for every weighed product, so 10 of a product weighed in grams is 10 g.
#define TAVRO_LOW_STOCK_LEVEL_SQL(product)                                                                     \
  "(CASE WHEN " product ".sold_by IN ('weight', 'volume') AND COALESCE(TRIM(" product ".weight_uom), '') NOT IN " \
  "('g', 'ml') THEN 10000 ELSE 10 END)"

namespace tavro {

class SqliteDatabase;

// Run on every open, after the products and batches tables have their columns: creates the table, its
// indexes and triggers when missing, and fills the table from the existing rows whenever it or any of its
// triggers was missing or not current (rows written meanwhile were not followed), in one transaction.
// Changes nothing on a file that already has them all.
void applyProductStockTotals(SqliteDatabase &db);

// Deletes every lot and every product, and so every kept row, inside the caller's transaction. The
// triggers are set aside meanwhile and made again before it returns: row by row they would sum each
// product's lots again for every lot deleted, seconds on a full catalogue where this takes milliseconds.
void deleteAllProductsAndLots(SqliteDatabase &db);

// The products of the shop's own, active, at or under their low-stock level in lots sellable on `today`
// (a UTC day key, as lots keep their expiry): one range of the kept rows' index. Moves the kept day to
// `today` first, in its own transaction or the caller's. Throws SqliteError where that write fails.
qint64 countLowStockProducts(SqliteDatabase &db, const QString &today);

}  // namespace tavro
