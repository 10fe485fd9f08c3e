// The stock ledger's tables (`stock_movements`, `stock_take_items`, `stock_transfer_items`) name mirror
// batches by id only. Files from earlier releases declared `REFERENCES batches(id)` on them; with foreign keys
// on, such a row made clearing or replacing the catalog mirror fail on every attempt, for as long as the
// ledger row lived. Those files are rebuilt once into the current shape.
#pragma once

namespace tavro {

class SqliteDatabase;

// Rebuilds every one of the three tables that still references `batches`, all in one transaction, as the
// drafts rebuild does: a copy in the current definition receives every row (the columns it shares with the
// old shape; an AUTOINCREMENT counter keeps its position), the old table is dropped, the copy takes its name
// and the old table's indexes are made again. On any error the transaction rolls back, the file stays as it was, and the error propagates.
// Does nothing (and opens no transaction) when no table references `batches`.
void rebuildStockLedgerSoftReferences(SqliteDatabase &db);

}  // namespace tavro
