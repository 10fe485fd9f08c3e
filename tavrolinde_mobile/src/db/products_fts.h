// The full-text index of products: an external-content FTS5 table over `products` (name, generic name,
// manufacturer, shelf location) kept current by three triggers.
//
// A bulk load of many thousand rows switches the triggers off ("disarms" them) and rebuilds the index once at
// the end. The disarmed flag in `sync_meta` is written before the triggers go and cleared only after the
// rebuild, so a process killed in between leaves the flag behind and the next open repairs the index.
//
// The connection runs with recursive_triggers on (AppDatabase sets it): an INSERT OR REPLACE on `products`
// then fires the delete trigger for the row it replaces, without which the index keeps the old words.
#pragma once

#include <QStringList>

namespace tavro {

class SqliteDatabase;

inline constexpr const char *kProductsFtsDisarmedKey = "products_fts_triggers_disarmed";
// Present in `sync_meta` only inside the transaction of a bulk write (below): the triggers stand aside.
inline constexpr const char *kProductsFtsBulkKey = "products_fts_written_in_bulk";

// The repair run on every open: replaces an index from before the shelf-location column or the short prefix
// indexes, creates what is
// missing, replaces stale triggers, fills an empty index from a non-empty table, and finishes a rebuild a
// killed bulk load left undone.
void applyProductsFtsMigration(SqliteDatabase &db);

// Sets the disarmed flag, then drops the three triggers.
void dropProductsFtsTriggers(SqliteDatabase &db);

// Drops and creates the triggers, rebuilds the whole index from `products` and clears the flag.
void recreateProductsFtsTriggersAndRebuild(SqliteDatabase &db);

// True when `sync_meta` exists and holds the disarmed flag.
bool productsFtsTriggersDisarmed(SqliteDatabase &db);

// True when the index is kept current row by row: the table and its three current triggers exist and the
// disarmed flag is not set.
bool productsFtsKeptCurrent(SqliteDatabase &db);

// A write of many `products` rows in one transaction, with the index kept by two statements instead of the
// triggers' one per row (FTS5 writes out what it holds at every statement a trigger runs, which made a page
// of the pull cost several times its rows). Call begin with the ids about to be written, inside the open
// transaction and with the triggers armed: the triggers stand aside and the index entries of those that
// exist are taken out; write the rows; then end with the same ids: the rows now there are indexed and the
// triggers act again. A rollback in between takes all of it back, the standing aside too.
void beginProductsFtsBulkWrite(SqliteDatabase &db, const QStringList &productIds);
void endProductsFtsBulkWrite(SqliteDatabase &db, const QStringList &productIds);

// While the triggers are disarmed, indexes the products with these ids at once (one statement), so rows
// written during a bulk load are found before the final rebuild; otherwise does nothing.
void indexProductsIntoFtsIfDisarmed(SqliteDatabase &db, const QStringList &productIds);

}  // namespace tavro
