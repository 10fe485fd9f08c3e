// Each product's sellable stock, kept as its lots change: `product_stock_totals` holds one row per product
// with the units of its lots that can be sold (not recalled, not samples, above zero) whatever their expiry,
// and whether the product is the shop's own and active (`counted`).
//
// Summing 200,000 lots per product on every look at the today page takes far longer than the page may; the
// low-stock count reads these rows instead. Triggers on `products`, `batches` and `product_units` recompute
// a product's row after every insert, update and delete that touches it (a serialized product's row is its
// units on hand, not its lots), so no writer (a sale, a receipt, an adjustment, a transfer, a catalogue pull
// or a sign-out purge) can leave it behind. A lot's expiry is not folded in:
// "today" moves while the rows stand still, so the reader takes out the expired lots, which the lots' index
// of sellable stock by expiry lists in one range.
#pragma once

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

}  // namespace tavro
